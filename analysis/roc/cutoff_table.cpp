#include "analysis/roc/cutoff_table.h"

#include "analysis/files/worker_threads.h"
#include "analysis/numbers/normal_distribution.h"
#include "analysis/roc/tie_groups.h"
#include "analysis/two_by_two/analyse.h"
#include "analysis/two_by_two/proportion_intervals.h"
#include "analysis/two_by_two/screening_measures.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace varnelle::analysis {

namespace {

Cutoff cutoffAfter(const RankedScores& scores, const TieGroup& group)
{
    Cutoff cutoff;
    cutoff.threshold = scores.scoreOf(group.key);
    cutoff.truePositives = group.positivesAbove + group.positives;
    cutoff.falsePositives = group.negativesAbove + group.negatives;
    cutoff.falseNegatives = scores.positives() - cutoff.truePositives;
    cutoff.trueNegatives = scores.negatives() - cutoff.falsePositives;
    return cutoff;
}

// Thresholds per block of work: enough to keep a thread busy for a while,
// few enough that the blocks in flight take little memory.
constexpr std::uint64_t thresholdsPerBlock = 2048;

// Where each block of thresholds starts.
std::vector<TiePosition> blockStarts(const RankedScores& scores)
{
    std::vector<TiePosition> starts;
    TieGroupWalker walker(scores);
    TieGroup group;
    std::uint64_t thresholds = 0;
    TiePosition before = walker.position();
    while (walker.next(group)) {
        if (thresholds % thresholdsPerBlock == 0)
            starts.push_back(before);
        ++thresholds;
        before = walker.position();
    }
    return starts;
}

// Turns one threshold into its row's text.
using RenderCutoff = std::function<void(const Cutoff&, std::string&)>;

// Renders the rows of one block into text, with room for the text's likely size.
std::string renderBlock(const RankedScores& scores, TiePosition start, const RenderCutoff& render, std::uint64_t& rows,
    std::size_t likelySize = 0)
{
    std::string text;
    text.reserve(likelySize + likelySize / 8);
    TieGroupWalker walker(scores, start);
    TieGroup group;
    for (std::uint64_t i = 0; i < thresholdsPerBlock && walker.next(group); ++i) {
        render(cutoffAfter(scores, group), text);
        ++rows;
    }
    return text;
}

// Blocks rendered by worker threads and handed to the calling thread in
// order. At most `window` blocks are ahead of the one being written.
class OrderedBlocks {
public:
    OrderedBlocks(std::size_t blocks, std::size_t window)
        : slots_(window)
        , blocks_(blocks)
    {
    }

    // The next block for a worker, or false when there is none (or the
    // writing has stopped); waits while the window is full.
    bool take(std::size_t& block)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || next_ >= blocks_ || next_ < written_ + slots_.size(); });
        if (stopped_ || next_ >= blocks_)
            return false;
        block = next_++;
        return true;
    }

    void finish(std::size_t block, std::string text, std::uint64_t rows)
    {
        {
            const std::lock_guard lock(mutex_);
            Slot& slot = slots_[block % slots_.size()];
            slot.text = std::move(text);
            slot.rows = rows;
            slot.ready = true;
        }
        changed_.notify_all();
    }

    // The text of the next block in order, once it is ready.
    std::string collect(std::size_t block, std::uint64_t& rows)
    {
        std::string text;
        {
            std::unique_lock lock(mutex_);
            Slot& slot = slots_[block % slots_.size()];
            changed_.wait(lock, [&slot] { return slot.ready; });
            text = std::move(slot.text);
            rows += slot.rows;
            slot = Slot{};
            ++written_;
        }
        changed_.notify_all();
        return text;
    }

    // No more blocks are to be handed out: the writing failed, and the
    // workers waiting for room in the window must leave.
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    struct Slot {
        std::string text;
        std::uint64_t rows = 0;
        bool ready = false;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    std::size_t blocks_;
    std::size_t next_ = 0;
    std::size_t written_ = 0;
    bool stopped_ = false;
};

std::optional<RocProblem> checkSettings(const RankedScores& scores, const CutoffSettings& settings)
{
    TieGroupWalker walker(scores);
    TieGroup group;
    if (!walker.next(group))
        return std::nullopt;
    const auto row = cutoffRow(cutoffAfter(scores, group), settings);
    if (const auto* problem = std::get_if<RocProblem>(&row))
        return *problem;
    return std::nullopt;
}

// Every threshold's text, block by block on `threads` threads, handed to
// `write` in order. Returns the number of rows.
std::uint64_t renderBlocks(const RankedScores& scores, unsigned threads, const RenderCutoff& render,
    const std::function<void(std::string_view)>& write)
{
    const std::vector<TiePosition> starts = blockStarts(scores);
    std::uint64_t rows = 0;
    const std::size_t workers = std::min<std::size_t>(threadsAllowed(threads), starts.size());
    // Declared before the threads, so that it outlives them: they are joined
    // on leaving, before it is destroyed.
    std::optional<OrderedBlocks> blocks;
    std::vector<std::jthread> pool;
    if (workers > 1) {
        blocks.emplace(starts.size(), 4 * workers);
        pool.reserve(workers);
        try {
            for (std::size_t i = 0; i < workers; ++i)
                pool.emplace_back([&] {
                    std::size_t block = 0;
                    std::size_t lastSize = 0;
                    while (blocks->take(block)) {
                        std::uint64_t blockRows = 0;
                        std::string text = renderBlock(scores, starts[block], render, blockRows, lastSize);
                        lastSize = text.size();
                        blocks->finish(block, std::move(text), blockRows);
                    }
                });
        } catch (const std::system_error&) {
            // No more threads to be had: those already started do all the blocks.
        }
    }
    if (pool.empty()) {
        std::size_t lastSize = 0;
        for (const TiePosition& start : starts) {
            const std::string text = renderBlock(scores, start, render, rows, lastSize);
            lastSize = text.size();
            write(text);
        }
        return rows;
    }
    try {
        for (std::size_t block = 0; block < starts.size(); ++block)
            write(blocks->collect(block, rows));
    } catch (...) {
        blocks->stop();
        throw;
    }
    return rows;
}

} // namespace

std::variant<CutoffRow, RocProblem> cutoffRow(const Cutoff& cutoff, const CutoffSettings& settings)
{
    const CaseInput input{Counts{static_cast<double>(cutoff.truePositives), static_cast<double>(cutoff.falseNegatives),
                              static_cast<double>(cutoff.falsePositives), static_cast<double>(cutoff.trueNegatives)},
        settings.baseRate};
    AnalysisOutcome outcome = analyse(input, settings.options);
    if (auto* problem = std::get_if<InputProblem>(&outcome))
        return RocProblem{problem->message};
    CutoffRow row;
    row.cutoff = cutoff;
    row.measures = std::move(std::get<AnalysisResult>(outcome));
    row.youdenJ = row.measures.sensitivity + row.measures.specificity - 1;
    return row;
}

CutoffTableRow cutoffTableRow(const Cutoff& cutoff, const CutoffSettings& settings, double z)
{
    // The cells and proportions as analyse() makes them from counts.
    const auto hits = static_cast<double>(cutoff.truePositives);
    const auto misses = static_cast<double>(cutoff.falseNegatives);
    const auto falseAlarms = static_cast<double>(cutoff.falsePositives);
    const auto correctRejections = static_cast<double>(cutoff.trueNegatives);
    const double signalTrials = hits + misses;
    const double noiseTrials = falseAlarms + correctRejections;
    const Proportions p{
        hits / signalTrials, misses / signalTrials, falseAlarms / noiseTrials, correctRejections / noiseTrials};
    const Options& options = settings.options;
    // Neighbouring thresholds mostly differ by one case, so one of the two
    // proportions is the row before's: its interval, found from the same
    // numbers by the same function, is kept for this thread and reused.
    struct Remembered {
        double successes = -1;
        double trials = -1;
        double z = 0;
        IntervalMethod method = IntervalMethod::Wilson;
        double confidence = 0;
        std::optional<Interval> interval;
    };
    thread_local Remembered remembered[2];
    const auto interval = [&](int which, double successes, double trials) -> std::optional<Interval> {
        Remembered& last = remembered[which];
        if (last.successes == successes && last.trials == trials && last.z == z && last.method == options.interval &&
            last.confidence == options.confidence)
            return last.interval;
        last = {successes, trials, z, options.interval, options.confidence,
            options.interval == IntervalMethod::Wilson ? wilsonInterval(successes, trials, z)
                                                       : exactInterval(successes, trials, options.confidence)};
        return last.interval;
    };

    CutoffTableRow row;
    row.cutoff = cutoff;
    row.sensitivity = p.sensitivity;
    row.specificity = p.specificity;
    row.sensitivityCi = interval(0, hits, signalTrials);
    row.specificityCi = interval(1, correctRejections, noiseTrials);
    row.lrPositive = positiveLikelihoodRatio(p).value;
    row.lrNegative = negativeLikelihoodRatio(p).value;
    row.youdenJ = row.sensitivity + row.specificity - 1;
    if (settings.baseRate) {
        row.ppv = positivePredictiveValue(p, *settings.baseRate);
        row.npv = negativePredictiveValue(p, *settings.baseRate);
    }
    return row;
}

CutoffTableRow cutoffTableRow(const CutoffRow& row)
{
    const AnalysisResult& measures = row.measures;
    CutoffTableRow table;
    table.cutoff = row.cutoff;
    table.sensitivity = measures.sensitivity;
    table.specificity = measures.specificity;
    table.sensitivityCi = measures.sensitivityCi;
    table.specificityCi = measures.specificityCi;
    table.lrPositive = measures.lrPositive;
    table.lrNegative = measures.lrNegative;
    table.youdenJ = row.youdenJ;
    table.ppv = measures.ppv;
    table.npv = measures.npv;
    return table;
}

std::uint64_t forEachCutoff(const RankedScores& scores, const std::function<void(const Cutoff&)>& visit)
{
    TieGroupWalker walker(scores);
    TieGroup group;
    std::uint64_t thresholds = 0;
    while (walker.next(group)) {
        visit(cutoffAfter(scores, group));
        ++thresholds;
    }
    return thresholds;
}

YoudenCutoff largestYouden(const RankedScores& scores)
{
    // J = tp/m + tn/n − 1 orders the thresholds as tp·n + tn·m does, which
    // is compared exactly: both products stay below 2^60.
    const std::uint64_t m = scores.positives();
    const std::uint64_t n = scores.negatives();
    Cutoff best;
    std::uint64_t bestScore = 0;
    bool found = false;
    forEachCutoff(scores, [&](const Cutoff& cutoff) {
        const std::uint64_t score = cutoff.truePositives * n + cutoff.trueNegatives * m;
        if (!found || score > bestScore) {
            best = cutoff;
            bestScore = score;
            found = true;
        }
    });
    YoudenCutoff youden;
    youden.cutoff = best;
    youden.sensitivity = best.sensitivity();
    youden.specificity = best.specificity();
    youden.youdenJ = youden.sensitivity + youden.specificity - 1;
    return youden;
}

std::variant<std::uint64_t, RocProblem> visitCutoffs(
    const RankedScores& scores, const CutoffSettings& settings, const std::function<void(const CutoffRow&)>& visit)
{
    if (auto problem = checkSettings(scores, settings))
        return *problem;
    TieGroupWalker walker(scores);
    TieGroup group;
    std::uint64_t rows = 0;
    while (walker.next(group)) {
        const auto row = cutoffRow(cutoffAfter(scores, group), settings);
        if (const auto* made = std::get_if<CutoffRow>(&row))
            visit(*made);
        ++rows;
    }
    return rows;
}

std::variant<std::uint64_t, RocProblem> renderCutoffs(const RankedScores& scores, const CutoffSettings& settings,
    unsigned threads, const std::function<void(const CutoffRow&, std::string&)>& render,
    const std::function<void(std::string_view)>& write)
{
    if (auto problem = checkSettings(scores, settings))
        return *problem;
    return renderBlocks(
        scores, threads,
        [&](const Cutoff& cutoff, std::string& text) {
            // The settings were checked before any block was made, so every row has its measures.
            const auto row = cutoffRow(cutoff, settings);
            if (const auto* made = std::get_if<CutoffRow>(&row))
                render(*made, text);
        },
        write);
}

std::variant<std::uint64_t, RocProblem> renderCutoffTable(const RankedScores& scores, const CutoffSettings& settings,
    unsigned threads, const std::function<void(const CutoffTableRow&, std::string&)>& render,
    const std::function<void(std::string_view)>& write)
{
    if (auto problem = checkSettings(scores, settings))
        return *problem;
    const double z = twoSidedZ(settings.options.confidence);
    return renderBlocks(
        scores, threads,
        [&](const Cutoff& cutoff, std::string& text) { render(cutoffTableRow(cutoff, settings, z), text); }, write);
}

} // namespace varnelle::analysis
