#include "analysis/files/batch.h"

#include "analysis/files/csv_reader.h"
#include "analysis/files/file_numbers.h"
#include "analysis/files/rewindable_input.h"
#include "analysis/files/worker_threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

namespace varnelle::analysis {

namespace {

bool allBlank(const std::vector<std::string>& fields, std::size_t from = 0)
{
    return std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(std::min(from, fields.size())), fields.end(),
        [](const std::string& field) { return isEmptyCell(field); });
}

// A run of rows analysed and written as one piece of output text.
struct Chunk {
    std::string text;
    std::uint64_t rows = 0;
    std::uint64_t errors = 0;
    std::uint64_t totals = 0;
    std::vector<std::uint64_t> tallies;
};

// What every row needs to be written: the layout, the kind and the header's shape.
struct RowContext {
    const TableLayout& layout;
    const BatchKind& kind;
    std::size_t width; // fields in the header
    std::size_t errorColumn;
    NumberStyle style;
};

// The row's fields cut to the header's width when all past it are empty;
// the problem when the count still differs.
std::string fieldCountProblem(CsvRecord& record, std::size_t width)
{
    if (record.fields.size() > width && allBlank(record.fields, width))
        record.fields.resize(width); // a spreadsheet's empty cells past the last column
    if (record.fields.size() == width)
        return {};
    return "line " + std::to_string(record.line) + " has " + std::to_string(record.fields.size()) +
        " fields but the header has " + std::to_string(width) + ", so the row is not computed" +
        (record.fields.size() > width
                ? "; a cell that holds the separator needs quotes, or the extra column a name in the header."
                : ".");
}

void appendRow(Chunk& chunk, CsvRecord& record, const std::string& totalsNote, const RowContext& context)
{
    std::string error = record.problem;
    if (error.empty())
        error = fieldCountProblem(record, context.width);

    const std::size_t start = chunk.text.size();
    const auto passThrough = [&] {
        RowWriter row(context.layout, chunk.text);
        for (std::size_t i = 0; i < context.width; ++i) {
            if (i < record.fields.size())
                row.text(record.fields[i]);
            else
                row.empty();
        }
        return row;
    };
    std::optional<RowWriter> row(passThrough());
    const bool totals = !totalsNote.empty();
    if (error.empty()) {
        RowOutcome outcome;
        // A row that fails in a way no check foresaw gets its error; the others go on.
        try {
            outcome = context.kind.analyseRow(record.fields, {context.style, totalsNote}, *row);
        } catch (const std::exception& failure) {
            chunk.text.resize(start); // the results written before it failed go
            row.emplace(passThrough());
            outcome = {std::string("the row could not be analysed: ") + failure.what()};
        }
        error = outcome.error;
        if (totals && !error.empty())
            error = totalsNote + ": " + error;
        if (outcome.tally >= 0 && !totals) {
            const auto tally = static_cast<std::size_t>(outcome.tally);
            if (chunk.tallies.size() <= tally)
                chunk.tallies.resize(tally + 1);
            ++chunk.tallies[tally];
        }
    }
    row->emptyUntil(context.errorColumn);
    row->text(error);
    row->finish();
    ++chunk.rows;
    chunk.totals += totals;
    chunk.errors += !error.empty() && !totals;
}

constexpr std::size_t rowsPerChunk = 512;

// Threads that analyse chunks of rows, as many as the machine has cores.
// The same few threads serve the whole run, so memory stays flat. With one
// thread to use, each chunk is analysed on the calling thread as it is given.
class ChunkWorkers {
public:
    explicit ChunkWorkers(std::size_t count)
    {
        if (count > 1)
            for (std::size_t i = 0; i < count; ++i)
                threads_.emplace_back([this] { work(); });
    }
    ~ChunkWorkers()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    ChunkWorkers(const ChunkWorkers&) = delete;
    ChunkWorkers& operator=(const ChunkWorkers&) = delete;

    std::future<Chunk> submit(std::packaged_task<Chunk()> job)
    {
        std::future<Chunk> result = job.get_future();
        if (threads_.empty()) {
            job();
            return result;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return result;
    }

private:
    void work()
    {
        while (true) {
            std::packaged_task<Chunk()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Chunk()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Which result columns are written: all, or those the user chose.
std::variant<std::vector<bool>, std::string> chosenColumns(
    const std::vector<std::string>& results, const std::optional<std::vector<std::string>>& chosen)
{
    if (!chosen)
        return std::vector<bool>(results.size(), true);
    std::vector<bool> written(results.size(), false);
    for (const std::string& name : *chosen) {
        const std::string folded = foldedHeaderName(name);
        if (folded == "error")
            continue; // always written
        bool any = false;
        for (std::size_t i = 0; i < results.size(); ++i) {
            // An interval's name stands for both its ends: d_prime_ci is d_prime_ci_low and d_prime_ci_high.
            if (results[i] == folded || results[i] == folded + "_low" || results[i] == folded + "_high") {
                written[i] = true;
                any = true;
            }
        }
        if (!any) {
            std::string problem = "--columns: " + quotedForMessage(name) + " is not a result column";
            if (const auto closest = closestName(folded, results))
                return problem + "; did you mean " + *closest + "?";
            return problem + "; the manual page lists them.";
        }
    }
    return written;
}

std::string renamedNote(const std::string& original, const std::string& name)
{
    return "the result column " + original + " is written as " + name + ", as the file has a column of that name.";
}

} // namespace

std::optional<std::string> cellText(const std::vector<std::string>& fields, const std::optional<std::size_t>& column)
{
    if (!column || *column >= fields.size() || isEmptyCell(fields[*column]))
        return std::nullopt;
    return fields[*column];
}

std::string rowsHave(std::uint64_t rows)
{
    return groupedNumber(rows) + (rows == 1 ? " row has" : " rows have");
}

std::vector<std::string> outputColumnNames(
    const std::vector<std::string>& inputs, const std::vector<std::string>& results)
{
    std::set<std::string> used;
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        std::string unique = name;
        for (int suffix = 2; used.count(foldedHeaderName(unique)) > 0; ++suffix)
            unique = name + "_" + std::to_string(suffix);
        used.insert(foldedHeaderName(unique));
        names.push_back(unique);
    };
    for (const std::string& name : inputs)
        add(name);
    for (const std::string& name : results)
        add(name);
    return names;
}

std::string oneRowTable(const std::vector<std::pair<std::string, std::string>>& inputs,
    const std::vector<std::string>& resultColumns, const std::function<void(RowWriter&)>& writeResults,
    TableFormat format)
{
    std::vector<std::string> inputNames;
    inputNames.reserve(inputs.size());
    for (const auto& input : inputs)
        inputNames.push_back(input.first);
    std::vector<std::string> results = resultColumns;
    results.emplace_back("error");
    const std::vector<std::string> names = outputColumnNames(inputNames, results);
    const TableLayout layout(format, names, std::vector<bool>(names.size(), true));
    std::string text = layout.header();
    RowWriter row(layout, text);
    for (const auto& input : inputs)
        row.text(input.second);
    writeResults(row);
    row.emptyUntil(names.size() - 1);
    row.text({});
    row.finish();
    return text;
}

namespace {

// The header as the kind finds its columns in it: a line that names none
// of the inputs may be a title line above it.
HeaderCheck kindHeaderCheck(BatchKind& kind, const BatchSettings& settings, std::optional<HeaderBinding>& binding)
{
    return [&](const std::vector<std::string>& fields) {
        binding.emplace(fields, settings.choices);
        HeaderCandidate candidate;
        if (auto problem = binding->unusedChoice(kind.inputs())) {
            candidate.namesInputs = true;
            candidate.problem = *problem;
            return candidate;
        }
        candidate.problem = kind.bind(*binding);
        candidate.namesInputs = !binding->found().empty();
        if (candidate.problem && fields.size() == 1 && fields[0].find_first_of(";\t") != std::string::npos)
            *candidate.problem += " Its columns seem to be separated by semicolons or tabs; leave out --delimiter, or "
                                  "give the one the file uses.";
        return candidate;
    };
}

// The columns a totals row's label may stand in: those not read as inputs.
std::vector<std::size_t> labelColumns(const HeaderBinding& binding)
{
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < binding.header().size(); ++i)
        if (!binding.reads(i))
            columns.push_back(i);
    return columns;
}

} // namespace

std::variant<BatchSummary, std::string> runBatch(std::istream& in, std::ostream& out, BatchKind& kind,
    const BatchSettings& settings, const BatchStart& start, const BatchProgress& progress)
{
    BatchSummary summary;
    RewindableInput input(in);
    std::optional<CsvReader> reader(std::in_place, input.stream(), 1 << 20, settings.separator);
    std::optional<HeaderBinding> binding;
    auto found = findHeaderLine(*reader, kindHeaderCheck(kind, settings, binding));
    if (auto* problem = std::get_if<std::string>(&found))
        return *problem;
    const std::vector<std::string> headerFields = std::get<HeaderLine>(found).record.fields;
    const std::string passedOver = std::get<HeaderLine>(found).passedOver;
    reader->expectFields(headerFields.size());

    NumberStyle style{settings.decimalMark.value_or(DecimalMark::Point), false};
    if (!settings.decimalMark) {
        // The mark is found before the first row is written, and the rows are read again from the start.
        DecimalMarkFinder finder;
        lookForDecimalMark(*reader, finder, kind.numberColumns(), headerFields);
        const auto decided = finder.style();
        if (const auto* problem = std::get_if<std::string>(&decided))
            return *problem;
        style = std::get<NumberStyle>(decided);
        reader.emplace(input.rewind(), 1 << 20, settings.separator);
        found = findHeaderLine(*reader, kindHeaderCheck(kind, settings, binding));
        if (auto* problem = std::get_if<std::string>(&found))
            return *problem; // the same as the first time, unless the input changed meanwhile
        reader->expectFields(headerFields.size());
    }

    std::vector<std::string> results = kind.resultColumns();
    const auto chosen = chosenColumns(results, settings.columns);
    if (const auto* problem = std::get_if<std::string>(&chosen))
        return *problem;
    results.emplace_back("error");
    std::vector<bool> written(headerFields.size(), true);
    const auto& chosenResults = std::get<std::vector<bool>>(chosen);
    written.insert(written.end(), chosenResults.begin(), chosenResults.end());
    written.push_back(true);
    const std::vector<std::string> names = outputColumnNames(headerFields, results);
    const TableLayout layout(settings.format, names, written);

    if (start) {
        std::vector<std::string> lines;
        if (!passedOver.empty())
            lines.push_back(passedOver);
        const std::vector<std::string> bound = binding->report(kind.inputs(), results);
        lines.insert(lines.end(), bound.begin(), bound.end());
        for (std::size_t i = 0; i < results.size(); ++i)
            if (names[headerFields.size() + i] != results[i] && written[headerFields.size() + i])
                lines.push_back(renamedNote(results[i], names[headerFields.size() + i]));
        for (const std::string& note : kind.openingNotes())
            lines.push_back("note: " + note);
        start(lines);
    }

    std::string first = reader->hadByteOrderMark() && settings.format != TableFormat::JsonLines ? "\xEF\xBB\xBF" : "";
    first += layout.header();
    out.write(first.data(), static_cast<std::streamsize>(first.size()));

    const RowContext context{layout, kind, headerFields.size(), names.size() - 1, style};
    TotalsRows totals(labelColumns(*binding), kind.countColumns());
    std::vector<std::size_t> totalsLines;
    const std::size_t threads = workerThreads();
    ChunkWorkers workers(threads);
    std::deque<std::future<Chunk>> pending; // in the order of the rows
    const auto writeOldest = [&] {
        const Chunk chunk = pending.front().get();
        pending.pop_front();
        out.write(chunk.text.data(), static_cast<std::streamsize>(chunk.text.size()));
        summary.rows += chunk.rows;
        summary.errors += chunk.errors;
        summary.totalsRows += chunk.totals;
        if (summary.tallies.size() < chunk.tallies.size())
            summary.tallies.resize(chunk.tallies.size());
        for (std::size_t i = 0; i < chunk.tallies.size(); ++i)
            summary.tallies[i] += chunk.tallies[i];
        if (progress)
            progress(reader->bytesRead(), summary.rows);
    };
    const std::size_t inFlight = threads + 1;
    while (out) {
        std::vector<CsvRecord> records(rowsPerChunk);
        std::vector<std::string> notes(rowsPerChunk);
        std::size_t count = 0;
        while (count < records.size() && reader->next(records[count])) {
            CsvRecord& record = records[count];
            if (record.problem.empty() && allBlank(record.fields)) {
                ++summary.emptyRows;
                continue;
            }
            // Totals are told here, in the rows' order, before the rows are shared out.
            if (record.problem.empty() && fieldCountProblem(record, headerFields.size()).empty())
                if (auto note = totals.check(record.fields, record.line, style)) {
                    notes[count] = std::move(*note);
                    if (totalsLines.size() < 3)
                        totalsLines.push_back(record.line);
                }
            ++count;
        }
        if (count == 0)
            break;
        records.resize(count);
        notes.resize(count);
        pending.push_back(workers.submit(
            std::packaged_task<Chunk()>([&context, records = std::move(records), notes = std::move(notes)]() mutable {
                Chunk chunk;
                for (std::size_t i = 0; i < records.size(); ++i)
                    appendRow(chunk, records[i], notes[i], context);
                return chunk;
            })));
        if (pending.size() >= inFlight)
            writeOldest();
    }
    while (!pending.empty())
        writeOldest();
    out.flush();
    // An output that stopped taking rows (a full disk, more than memory
    // holds) is no result: the rows written are not all the rows read.
    if (!out)
        return "The results could not all be written: the output stopped taking them after " +
            std::to_string(summary.rows) + (summary.rows == 1 ? " row" : " rows") +
            " (a full disk, or more than the memory can hold); what was written is not complete.";

    summary.closing = kind.closingNotes(summary.tallies);
    if (summary.totalsRows > 0)
        summary.closing.push_back(std::string(summary.totalsRows == 1 ? "The row on " : "The rows on ") +
            linesText(totalsLines, summary.totalsRows) + (summary.totalsRows == 1 ? " holds" : " hold") +
            " totals, not a participant's results; the notes say so, and the counts above leave " +
            (summary.totalsRows == 1 ? "it" : "them") + " out.");
    if (reader->wasUtf16())
        summary.closing.emplace_back("The file was UTF-16; the output is UTF-8.");
    if (const std::size_t line = reader->firstWindows1252Line())
        summary.closing.push_back("Line " + std::to_string(line) +
            " and any like it were not UTF-8, so they were read as Windows-1252; the output is UTF-8.");
    return summary;
}

} // namespace varnelle::analysis
