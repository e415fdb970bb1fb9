#pragma once

#include "installer/app/runner/RunnerFrontEnd.h"

// The front end of a start without a shown window ("/HIDE", or nobody
// there): nothing is drawn, boxes and questions go to the user's session as
// the platform delivers them, and every dialog is cancelled.
namespace orv {

class THeadlessFrontEnd : public TRunnerFrontEnd {
public:
    explicit THeadlessFrontEnd(TRunnerChoices choices) : CheckBoxes(choices) {}

    // Whether the runner ended the program.
    bool Closed() const { return CloseRequested; }

    bool WindowShown() const override { return false; }
    void ProcessMessages() override {}
    void OperationRunning(bool) override {}
    void RowsAdded(std::size_t) override {}
    void RowsCleared() override {}
    void ProgressChanged(const TProgressView&) override {}
    void DescriptionReloaded() override {}
    void CloseWindow() override { CloseRequested = true; }
    int Present(const TMessageBoxRequest& request) override;
    int RequestFile(std::string& path, const std::string& diskLabel,
                    const std::string& caption) override;
    bool ConfirmReboot() override { return false; }
    std::optional<std::string> SelectDirectory(const std::string&,
                                               const std::string& initialDir) override {
        return initialDir;
    }
    std::optional<TRestoreChoice> ChooseRestore() override { return std::nullopt; }
    std::vector<std::string> ChooseUpdateFiles(const TUpdateFilesRequest&) override { return {}; }
    std::optional<std::string> ChooseLogFile(const TLogFileRequest&) override {
        return std::nullopt;
    }
    TRunnerChoices Choices() const override { return CheckBoxes; }
    void ShowInstallation(const TInstallationView&) override {}
    void StartFreeSpace() override {}

private:
    TRunnerChoices CheckBoxes;
    bool CloseRequested = false;
};

} // namespace orv
