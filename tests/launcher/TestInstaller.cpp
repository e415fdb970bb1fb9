// Stands in for the installer that the launcher starts: it records what it
// was given in the file named by ORV_TEST_INSTALLER_RECORD (written beside
// and renamed, so a reader sees all or nothing) and waits, so that its file
// is in use, until it is ended or a minute has passed.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // The launcher's pipes must not wait for us.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    const char* record = std::getenv("ORV_TEST_INSTALLER_RECORD");
    if (record == nullptr) {
        return 2;
    }
    std::string text = "pid=" + std::to_string(::getpid()) + "\n";
    const char* layer = std::getenv("__COMPAT_LAYER");
    text += "layer=" + std::string(layer != nullptr ? layer : "") + "\n";
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) > 0) {
        text += "exe=" + std::string(self) + "\n";
    }
    for (int i = 1; i < argc; ++i) {
        text += "arg=" + std::string(argv[i]) + "\n";
    }
    const std::string part = std::string(record) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "w");
    if (file == nullptr || std::fputs(text.c_str(), file) < 0 || std::fclose(file) != 0 ||
        std::rename(part.c_str(), record) != 0) {
        return 1;
    }
    ::alarm(60);
    for (;;) {
        ::pause();
    }
}
