#pragma once

#include "analysis/files/batch.h"
#include "cli/analysis_options.h"
#include "cli/command.h"

#include <optional>
#include <string>
#include <vector>

namespace varnelle::cli {

// The options every batch command shares: the input file, where the output
// goes and in what form, how the file's columns are read, and --quiet.
class BatchFileOptions {
public:
    void addTo(CLI::App& app);
    // The settings for the run, or what is wrong with the options.
    std::variant<analysis::BatchSettings, std::string> settings() const;
    // Runs a batch of this kind with these options: opens the input and the
    // output, says which columns are read, writes every row, checks every
    // write and ends with a summary. Returns the exit status.
    int run(analysis::BatchKind& kind, const Streams& streams) const;
    // A --delimiter value as the separator, or what is wrong with it.
    static std::variant<char, std::string> separatorNamed(const std::string& name);
    const DecimalMarkOption& decimalMark() const { return decimalMark_; }

private:
    std::string file_;
    std::string output_;
    std::string delimiter_;
    std::string format_ = "csv";
    std::string columns_;
    std::vector<std::string> choices_;
    DecimalMarkOption decimalMark_;
    bool quiet_ = false;
};

// varnelle-cli batch FILE: one 2×2 case a row.
class BatchCommand : public Command {
public:
    explicit BatchCommand(CLI::App& parent);

    CLI::App* app() const override { return app_; }
    int run(const Streams& streams) override;

private:
    CLI::App* app_;
    BatchFileOptions file_;
    AnalysisOptions options_;
    std::optional<std::string> baseRate_;
};

} // namespace varnelle::cli
