#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a first install (nothing was installed in its folder before) made, so
// that an install that fails or is stopped before its end takes exactly that
// away again: the files it copied where no file was, and the folders it
// created. A file that was there before, or a folder that existed, is never
// touched; an install over an installed copy is followed by no trail.
namespace orv {

class TFirstInstallTrail {
public:
    // Sets `follower` to itself when `first` is set, so that the engine's
    // copies note what they make; a trail that is not kept undoes it all
    // when it goes, and the engine follows nothing any more.
    TFirstInstallTrail(TFirstInstallTrail*& follower, bool first);
    ~TFirstInstallTrail();
    TFirstInstallTrail(const TFirstInstallTrail&) = delete;
    TFirstInstallTrail& operator=(const TFirstInstallTrail&) = delete;

    // Before the folder `dir` is made with its parents: those missing now.
    void NoteFolders(std::string_view dir);
    // Before a file is copied to `file`, where none is now.
    void NoteFile(std::string_view file);
    // The install is through its copies: what it made stays.
    void Keep() { Kept = true; }

private:
    void Undo() const noexcept;

    TFirstInstallTrail*& Follower;
    std::vector<std::string> Files;
    // In the order they were made, parents first.
    std::vector<std::string> Folders;
    bool Kept = false;
};

} // namespace orv
