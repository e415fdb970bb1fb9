/*
 * Small system services. The protection check always answers no. A compressed resource, with its
 * 4-byte prefix skipped, is inflated into memory and then written over the target file in one
 * atomic replace. GUID text is built from four 32-bit random values.
 */
#include "foundation/SystemTools.h"

#include "platform/AtomicFile.h"
#include "platform/PathMapping.h"
#include "platform/WinError.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <zlib.h>

namespace orv {

namespace {

constexpr std::size_t kPrefixSize = 4;
// A resource holds a picture or a small database, never more.
constexpr std::size_t kLargestResult = 256u << 20;

// Appends output in 64 KiB chunks until zlib reports the end of the stream. Success means only
// Z_STREAM_END; every other way out of the loop gives false.
bool InflateRaw(std::string_view data, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        // Stops once more than 256 MiB has come out. It also stops when zlib can make no progress
        // with all input used, as with cut data; without that check such data would loop forever.
        if (out.size() > kLargestResult || (result == Z_BUF_ERROR && stream.avail_in == 0)) {
            break;
        }
    }
    inflateEnd(&stream);
    // The stream is released on every path before the result is judged.
    return result == Z_STREAM_END;
}

} // namespace

bool IsProtectedSystemFile(std::string_view /*path*/) {
    return false;
}

bool ExtractRawResource(std::string_view resource, std::string_view fileName) {
    if (resource.size() < kPrefixSize) {
        return false;
    }
    std::string content;
    if (!InflateRaw(resource.substr(kPrefixSize), content)) {
        return false;
    }
    try {
        // Inflation finishes before the file is touched, so damaged data never reaches the replace
        // step. The system and filesystem errors of the replace are turned into false.
        ReplaceFileAtomically(HostPath(fileName), content);
        return true;
    } catch (const EWinError&) {
    } catch (const std::filesystem::filesystem_error&) {
    }
    return false;
}

std::string NewGuidText() {
    std::random_device random;
    std::string text;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Each call yields 32 bits as 8 hex digits, so four calls give 32 digits.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        text += part;
    }
    // Version 4 and the RFC 4122 variant, as CoCreateGuid gives.
    text[12] = '4';
    // Keeps the low two bits of digit 16 and sets the high two to binary 10. For example, 'c' (12,
    // low bits 0) becomes '8', and '7' (low bits 3) becomes 'b'.
    text[16] = "89ab"[std::stoi(text.substr(16, 1), nullptr, 16) & 3];
    return text;
}

} // namespace orv
