#include "cli/cli_app.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"
#include "cli/batch_command.h"
#include "cli/case_command.h"
#include "cli/compare_command.h"
#include "cli/design_batch_command.h"
#include "cli/design_command.h"
#include "cli/output_file.h"
#include "cli/paired_batch_command.h"
#include "cli/paired_command.h"
#include "cli/plan_command.h"
#include "cli/ratings_batch_command.h"
#include "cli/ratings_command.h"
#include "cli/scores_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <ostream>

#ifndef VARNELLE_VERSION
#define VARNELLE_VERSION "unknown"
#endif

namespace varnelle::cli {

namespace {

std::vector<CLI::App*> subcommandsOf(CLI::App* app)
{
    return app->get_subcommands([](CLI::App*) { return true; });
}

// Every long and short name of an application's options: "--hits", "-o".
std::vector<std::string> optionNames(const CLI::App* app)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : app->get_options()) {
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            names.push_back("-" + name);
    }
    return names;
}

// An argument that is an option's name rather than a value: "-5" is a value.
bool looksLikeOption(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '-' && analysis::readNumberText(arg).index() != 0;
}

CLI::App* subcommandNamed(CLI::App* app, const std::string& name)
{
    for (CLI::App* sub : subcommandsOf(app))
        if (sub->check_name(name))
            return sub;
    return nullptr;
}

std::string unexpectedArgument(const std::string& arg, CLI::App* app, const CLI::App* root)
{
    const std::string message = "unexpected argument " + analysis::quotedForMessage(arg);
    std::vector<std::string> commands;
    for (CLI::App* sub : subcommandsOf(app))
        commands.push_back(sub->get_name());
    if (const auto closest = analysis::closestName(arg, commands))
        return message + "; did you mean the command " + *closest + "?";
    if (app == root)
        return message + "; options start with --, and the commands are " +
            [&] {
                std::string list;
                for (const std::string& command : commands)
                    list += (list.empty() ? "" : ", ") + command;
                return list;
            }() +
            ".";
    return message + " for " + app->get_name() + ".";
}

std::string unknownOption(const std::string& name, CLI::App* app, CLI::App* root)
{
    std::string message = "unknown option " + name;
    if (app != root)
        message += " for " + app->get_name();
    if (const auto closest = analysis::closestName(name, optionNames(app)))
        return message + "; did you mean " + *closest + "?";
    if (app != root && name == "--version")
        return message + "; ask for it on its own: " + programName + " --version.";
    if (app != root && root->get_option_no_throw(name))
        return message + "; it is an option of one case, not of " + app->get_name() + ".";
    for (CLI::App* other : subcommandsOf(root))
        if (other != app && other->get_option_no_throw(name))
            return message + "; it belongs to " + other->get_name() + ".";
    return message + ".";
}

// What is wrong with the arguments, found by reading them as the parser does:
// an unknown option (with the nearest known one), an option given twice, an
// option without its value, a command or argument that is not one, a missing file.
std::string diagnose(const std::vector<std::string>& args, CLI::App* root)
{
    CLI::App* app = root;
    std::map<const CLI::Option*, int> seen;
    std::size_t positionals = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--")
            break;
        if (!looksLikeOption(arg)) {
            if (CLI::App* sub = subcommandNamed(app, arg)) {
                app = sub;
                positionals = 0;
            } else if (positionals++ >=
                app->get_options([](const CLI::Option* o) { return o->get_positional(); }).size()) {
                return unexpectedArgument(arg, app, root);
            }
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CLI::Option* option = app->get_option_no_throw(name);
        if (!option)
            return unknownOption(name, app, root);
        if (++seen[option] > 1 && option->get_items_expected_max() == 1)
            return name + " is given twice; give it once.";
        if (option->get_items_expected_min() > 0 && equals == std::string::npos) { // a flag takes none
            if (i + 1 == args.size() || looksLikeOption(args[i + 1])) {
                std::string message = name;
                message += " needs a value, such as ";
                message += name;
                message += ' ';
                message += option->get_type_name();
                message += '.';
                return message;
            }
            ++i;
        }
    }
    if (app != root)
        for (const CLI::Option* option : app->get_options())
            if (option->get_positional() && option->get_required() && option->count() == 0)
                return app->get_name() + " needs its " + option->get_name() + ": give a path, or - for standard input.";
    return {};
}

} // namespace

namespace {

int run(const std::vector<std::string>& args, const Streams& streams)
{
    CLI::App app{"Signal detection and screening measures, with intervals, for one case or a CSV file of cases; ROC "
                 "analysis of rating tables and scores; two tests compared on the same people; and planning a study.",
        programName};
    app.set_version_flag("--version", std::string(programName) + " " + VARNELLE_VERSION);
    app.footer("Examples:\n"
               "  varnelle-cli --hits 9 --misses 2 --false-alarms 1 --correct-rejections 7 --base-rate 0.32\n"
               "  varnelle-cli --hit-rate 1 --false-alarm-rate 0.1 --signal-trials 20 --noise-trials 20 "
               "--correction loglinear --json\n"
               "  varnelle-cli --window-report --hit-rate 0.42 --false-alarm-rate 0.11\n"
               "  varnelle-cli batch participants.csv --correction loglinear -o results.csv\n"
               "  varnelle-cli design --design triangle --correct 24 --trials 60\n"
               "  varnelle-cli compare --d-prime 1.2,1.9 --se 0.21,0.25\n"
               "  varnelle-cli ratings --signal 3,2,2,11,33 --noise 33,6,6,11,2\n"
               "  varnelle-cli scores cases.csv --truth outcome --score marker --cutoffs cutoffs.csv\n"
               "  varnelle-cli paired --with 36,12,2,0 --without 1,3,6,40\n"
               "  varnelle-cli plan sensitivity --expected 0.9 --half-width 0.05 --base-rate 0.2\n\n" +
        std::string(exitStatusHelp));
    CaseCommand oneCase(app);
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<BatchCommand>(app));
    auto design = std::make_unique<DesignCommand>(app);
    auto designBatch = std::make_unique<DesignBatchCommand>(*design);
    commands.push_back(std::move(design));
    commands.push_back(std::move(designBatch)); // after design: a batch run parses both
    commands.push_back(std::make_unique<CompareCommand>(app));
    auto ratings = std::make_unique<RatingsCommand>(app);
    auto ratingsBatch = std::make_unique<RatingsBatchCommand>(*ratings);
    commands.push_back(std::move(ratings));
    commands.push_back(std::move(ratingsBatch)); // after ratings: a batch run parses both
    commands.push_back(std::make_unique<ScoresCommand>(app));
    auto paired = std::make_unique<PairedCommand>(app);
    auto pairedBatch = std::make_unique<PairedBatchCommand>(*paired);
    commands.push_back(std::move(paired));
    commands.push_back(std::move(pairedBatch)); // after paired: a batch run parses both
    commands.push_back(std::make_unique<PlanCommand>(app));

    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, streams.out, streams.err);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, streams.out, streams.err);
    } catch (const CLI::CallForVersion&) {
        streams.out << programName << " " << VARNELLE_VERSION << "\n";
        return exitSuccess;
    } catch (const CLI::ParseError& error) {
        const std::string problem = diagnose(args, &app);
        return usageError(streams, problem.empty() ? "the options could not be read; check their spelling." : problem);
    }

    Command* chosen = nullptr;
    for (const auto& command : commands)
        if (command->app()->parsed())
            chosen = command.get();
    if (!chosen)
        return oneCase.run(streams);
    if (oneCase.anyGiven())
        return usageError(streams,
            "the options of one case go without a command; give " + chosen->app()->get_name() +
                "'s options after its name, such as " + programName + " " + chosen->app()->get_name() +
                " FILE --correction loglinear.");
    return chosen->run(streams);
}

} // namespace

int runCli(const std::vector<std::string>& args, const Streams& streams)
{
    int status = exitSuccess;
    // Whatever no command foresaw ends the run with a message, its files
    // closed and any unfinished output removed on the way.
    try {
        status = run(args, streams);
    } catch (const std::bad_alloc&) {
        return fileError(streams, "there is not enough memory to finish; give a smaller input.");
    } catch (const std::exception& error) {
        return fileError(streams, std::string("the run could not finish: ") + error.what());
    }
    // Standard output checked, so that a full disk or a closed pipe is never a
    // success; once only, where the command has not said so already.
    if (std::string reason; status != exitUsageError && !flushed(streams.out, reason))
        return fileError(streams, "cannot write to standard output: " + reason);
    return status;
}

} // namespace varnelle::cli
