// What the page asks of the library. Every rule a user meets is the
// library's: these calls only take the entries' text in and give back JSON
// holding the tables' text, the exports and the pictures' point series.
#include "web/comparison_picture.h"
#include "web/design_picture.h"
#include "web/page_texts.h"
#include "web/rating_pictures.h"

#include "analysis/numbers/entry_reading.h"
#include "analysis/roc/rating_entries.h"
#include "analysis/roc/rating_exports.h"
#include "analysis/roc/roc_measures.h"
#include "analysis/roc/score_analysis.h"
#include "analysis/roc/score_exports.h"
#include "analysis/roc/score_file_preview.h"

#include "analysis/designs/design_catalogue.h"
#include "analysis/designs/design_exports.h"
#include "analysis/designs/estimate_entries.h"

#include "analysis/files/batch.h"
#include "analysis/files/header_binding.h"
#include "analysis/files/json_writer.h"
#include "analysis/numbers/number_format.h"
#include "analysis/numbers/report_text.h"
#include "analysis/two_by_two/entry_analysis.h"
#include "analysis/two_by_two/picture_series.h"
#include "analysis/two_by_two/result_exports.h"
#include "analysis/two_by_two/result_fields.h"
#include "analysis/two_by_two/two_by_two_batch.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace varnelle::web {

namespace {

using analysis::Field;
using analysis::JsonWriter;

// An entry's text; a box empty or of spaces only is an entry not given, as in the workbench.
std::optional<std::string> textOf(const emscripten::val& entries, const char* key)
{
    const emscripten::val value = entries[key];
    if (!value.isString())
        return std::nullopt;
    std::string text = value.as<std::string>();
    if (analysis::isBlank(text))
        return std::nullopt;
    return text;
}

// The key of a field's entry on the page: the name CaseTexts gives it.
const char* entryKey(Field field)
{
    switch (field) {
    case Field::Hits:
        return "hits";
    case Field::Misses:
        return "misses";
    case Field::FalseAlarms:
        return "falseAlarms";
    case Field::CorrectRejections:
        return "correctRejections";
    case Field::HitRate:
        return "hitRate";
    case Field::FalseAlarmRate:
        return "falseAlarmRate";
    case Field::SignalTrials:
        return "signalTrials";
    case Field::NoiseTrials:
        return "noiseTrials";
    case Field::BaseRate:
        return "baseRate";
    case Field::Correction:
        return "correction";
    case Field::Confidence:
        return "confidence";
    case Field::IntervalMethod:
        return "interval";
    case Field::Whole:
        break;
    }
    return "whole";
}

void member(JsonWriter& json, std::string_view key, std::string_view text)
{
    json.key(key);
    json.string(text);
}

// One entry's problem under its key: its message, and whether it is only missing.
void problemMember(JsonWriter& json, const std::string& key, const std::string& message, bool missing)
{
    json.key(key);
    json.beginObject();
    member(json, "message", message);
    json.key("missing");
    json.boolean(missing);
    json.endObject();
}

// A table cell: the text shown, and every digit for its title.
void cell(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.key(key);
    json.beginArray();
    json.string(tableNumber(value));
    json.string(value ? fullNumber(*value) : std::string());
    json.endArray();
}

void intervalCell(JsonWriter& json, const std::optional<analysis::Interval>& interval)
{
    json.key("interval");
    json.beginArray();
    json.string(tableInterval(interval));
    json.string(interval ? fullNumber(interval->low) + " to " + fullNumber(interval->high) : std::string());
    json.endArray();
}

void writeTables(JsonWriter& json, const analysis::EntryAnalysis& entries)
{
    const analysis::AnalysisResult* result = entries.result ? &*entries.result : nullptr;
    member(json, "intervalHeader", intervalHeader(result && entries.intervals ? &result->options : nullptr));
    json.key("results");
    json.beginArray();
    for (const analysis::MeasureRow& row : analysis::measureRows(result ? *result : analysis::AnalysisResult{})) {
        json.beginObject();
        member(json, "name", row.name);
        if (result) {
            cell(json, "value", row.value);
            intervalCell(json, row.interval);
            cell(json, "standardError", row.standardError);
            member(json, "method", intervalMethodText(row.name, result->options.interval));
        }
        json.endObject();
    }
    json.endArray();
    json.key("rates");
    json.beginArray();
    for (const bool hit : {true, false}) {
        json.beginObject();
        member(json, "name", hit ? "hit rate" : "false alarm rate");
        if (result) {
            cell(json, "raw", hit ? result->rawHitRate : result->rawFalseAlarmRate);
            cell(json, "corrected",
                entries.detection ? std::optional(hit ? result->hitRate : result->falseAlarmRate) : std::nullopt);
        }
        json.endObject();
    }
    json.endArray();
    json.key("notes");
    json.strings(result ? result->notes : std::vector<std::string>{});
}

void points(JsonWriter& json, const analysis::PointSeries& series)
{
    json.beginArray();
    for (const analysis::PicturePoint& point : series) {
        json.beginArray();
        json.number(point.x);
        json.number(point.y);
        json.endArray();
    }
    json.endArray();
}

void writePicture(JsonWriter& json, const Picture& picture)
{
    json.beginObject();
    member(json, "title", picture.title);
    member(json, "caption", picture.caption);
    member(json, "description", picture.description);
    member(json, "message", picture.message);
    json.key("aspect");
    json.number(picture.aspect);
    for (const auto& [key, axis] : {std::pair{"x", &picture.x}, {"y", &picture.y}}) {
        json.key(key);
        json.beginObject();
        json.key("from");
        json.number(axis->from);
        json.key("to");
        json.number(axis->to);
        json.key("logarithmic");
        json.boolean(axis->logarithmic);
        json.key("shown");
        json.boolean(axis->shown);
        member(json, "title", axis->title);
        json.key("ticks");
        json.beginArray();
        for (const auto& [value, label] : axis->ticks) {
            json.beginArray();
            json.number(value);
            json.string(label);
            json.endArray();
        }
        json.endArray();
        json.endObject();
    }
    json.key("layers");
    json.beginArray();
    for (const Layer& layer : picture.layers) {
        json.beginObject();
        member(json, "name", layer.name);
        member(json, "kind", layer.kind);
        member(json, "colour", layer.colour);
        member(json, "look", layer.look);
        json.key("points");
        points(json, layer.points);
        json.key("base");
        points(json, layer.base);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// The case's texts and options as the page gives them.
struct YesNoEntries {
    analysis::CaseTexts texts;
    analysis::OptionTexts options;
};

YesNoEntries yesNoEntries(const emscripten::val& given)
{
    YesNoEntries entries;
    analysis::CaseTexts& texts = entries.texts;
    texts.kind = textOf(given, "kind").value_or("counts") == "rates" ? analysis::CaseTexts::Kind::Rates
                                                                     : analysis::CaseTexts::Kind::Counts;
    texts.hits = textOf(given, "hits");
    texts.misses = textOf(given, "misses");
    texts.falseAlarms = textOf(given, "falseAlarms");
    texts.correctRejections = textOf(given, "correctRejections");
    texts.hitRate = textOf(given, "hitRate");
    texts.falseAlarmRate = textOf(given, "falseAlarmRate");
    texts.signalTrials = textOf(given, "signalTrials");
    texts.noiseTrials = textOf(given, "noiseTrials");
    texts.baseRate = textOf(given, "baseRate");
    entries.options.correction = textOf(given, "correction").value_or("none");
    entries.options.confidence = textOf(given, "confidence").value_or("");
    entries.options.interval = textOf(given, "interval").value_or("wilson");
    return entries;
}

// The tables, the problems and the one picture on show (given.picture, from
// 0: distributions, ROC space, predictive values, 1,000 people), as JSON.
std::string analyseYesNo(const emscripten::val& given)
{
    const YesNoEntries read = yesNoEntries(given);
    const analysis::EntryAnalysis entries = analysis::analyseEntries(read.texts, read.options);
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("problems");
    json.beginObject();
    for (const auto& [field, problem] : entries.problems) {
        problemMember(json, entryKey(field), problem.message, problem.missing);
    }
    json.endObject();
    json.key("readAs");
    json.beginObject();
    for (const auto& [field, text] : entries.readAs)
        member(json, entryKey(field), text);
    json.endObject();
    member(json, "prompt", entries.result ? std::string() : casePrompt(read.texts.kind));
    writeTables(json, entries);
    json.key("exportable");
    json.boolean(entries.result && entries.problems.empty());

    json.key("picture");
    const emscripten::val chosen = given["picture"];
    const int picture = chosen.isNumber() ? chosen.as<int>() : 0;
    if (entries.result && picture >= 0 && picture < yesNoPictureCount) {
        const std::string scale = textOf(given, "scale").value_or("automatic");
        const analysis::BaseRateScale baseRates = scale == "logarithmic" ? analysis::BaseRateScale::Logarithmic
            : scale == "linear"                                          ? analysis::BaseRateScale::Linear
                                                                         : analysis::BaseRateScale::Automatic;
        writePicture(json, yesNoPicture(*entries.result, picture, baseRates));
    } else {
        json.null();
    }
    json.endObject();
    return out;
}

// One export of the case ("json", "csv" or "text"), exactly as varnelle-cli
// writes it; empty while an entry cannot be used.
std::string exportYesNo(const emscripten::val& given, const std::string& format)
{
    const YesNoEntries read = yesNoEntries(given);
    const analysis::EntryAnalysis entries = analysis::analyseEntries(read.texts, read.options);
    if (!entries.result || !entries.problems.empty())
        return {};
    const analysis::ResultFormat chosen = format == "json" ? analysis::ResultFormat::Json
        : format == "csv"                                  ? analysis::ResultFormat::Csv
                                                           : analysis::ResultFormat::Text;
    return analysis::caseExport(*entries.result, chosen);
}

// A 2×2 batch file's text analysed as `varnelle-cli batch` analyses it, for
// the figures the page's tests compare with the command line's.
std::string twoByTwoBatch(const std::string& csv, const std::string& correction, const std::string& confidence,
    const std::string& interval, const std::string& format)
{
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    const auto options = analysis::readOptions({correction, confidence, interval});
    if (const auto* problem = std::get_if<analysis::InputProblem>(&options)) {
        member(json, "problem", problem->message);
        json.endObject();
        return out;
    }
    analysis::BatchSettings settings;
    settings.format = format == "jsonl" ? analysis::TableFormat::JsonLines
        : format == "tsv"               ? analysis::TableFormat::Tsv
                                        : analysis::TableFormat::Csv;
    analysis::TwoByTwoBatch kind(std::get<analysis::Options>(options), std::nullopt);
    std::istringstream in(csv);
    std::ostringstream written;
    const auto outcome = analysis::runBatch(in, written, kind, settings);
    if (const auto* problem = std::get_if<std::string>(&outcome)) {
        member(json, "problem", *problem);
    } else {
        member(json, "output", written.str());
        json.key("rows");
        json.integer(static_cast<long long>(std::get<analysis::BatchSummary>(outcome).rows));
    }
    json.endObject();
    return out;
}

// --- designs ---------------------------------------------------------------

// Every design as the list names it, with the inputs it takes.
std::string designCatalogue()
{
    std::string out;
    JsonWriter json(out);
    json.beginArray();
    for (const analysis::DesignEntry& entry : analysis::designCatalogue()) {
        json.beginObject();
        member(json, "id", entry.id);
        member(json, "listName", entry.listName);
        member(json, "title", analysis::designTitle(entry.design, std::nullopt));
        member(json, "task", entry.task);
        member(json, "function", entry.function);
        member(json, "source", entry.source);
        json.key("takesAlternatives");
        json.boolean(entry.takesAlternatives);
        json.key("takesModel");
        json.boolean(entry.takesModel);
        json.endObject();
    }
    json.endArray();
    return out;
}

analysis::DesignEntryTexts designEntries(const emscripten::val& given)
{
    analysis::DesignEntryTexts texts;
    if (const auto named = analysis::designFromName(textOf(given, "design").value_or("2afc")))
        texts.design = named->design;
    if (const auto model = analysis::modelFromName(textOf(given, "model").value_or("independent")))
        texts.model = *model;
    texts.alternatives = textOf(given, "alternatives");
    texts.correct = textOf(given, "correct");
    texts.trials = textOf(given, "trials");
    texts.hits = textOf(given, "designHits");
    texts.misses = textOf(given, "designMisses");
    texts.falseAlarms = textOf(given, "designFalseAlarms");
    texts.correctRejections = textOf(given, "designCorrectRejections");
    texts.correction = textOf(given, "correction").value_or("none");
    texts.confidence = textOf(given, "confidence");
    return texts;
}

// The page's key of a design case's entry.
const char* designEntryKey(analysis::DesignField field)
{
    using analysis::DesignField;
    switch (field) {
    case DesignField::Alternatives:
        return "alternatives";
    case DesignField::Model:
        return "model";
    case DesignField::Correct:
    case DesignField::ProportionCorrect:
        return "correct";
    case DesignField::Trials:
        return "trials";
    case DesignField::Hits:
        return "designHits";
    case DesignField::Misses:
        return "designMisses";
    case DesignField::FalseAlarms:
        return "designFalseAlarms";
    case DesignField::CorrectRejections:
        return "designCorrectRejections";
    case DesignField::Correction:
        return "correction";
    case DesignField::Confidence:
        return "confidence";
    default:
        return "whole";
    }
}

// A design case's table, problems and psychometric functions, as JSON in
// the shape analyseYesNo() gives.
std::string analyseDesign(const emscripten::val& given)
{
    const analysis::DesignEntryAnalysis entries = analysis::analyseDesignEntries(designEntries(given));
    const auto& result = entries.result;
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("problems");
    json.beginObject();
    for (const auto& [field, problem] : entries.problems) {
        problemMember(json, designEntryKey(field), problem.message, problem.missing);
    }
    json.endObject();
    json.key("readAs");
    json.beginObject();
    for (const auto& [field, text] : entries.readAs)
        member(json, designEntryKey(field), text);
    json.endObject();
    member(json, "prompt", result ? std::string() : designPrompt(entries));
    member(json, "intervalHeader",
        intervalHeader(result && entries.intervals ? std::optional(result->options.confidence) : std::nullopt));
    json.key("results");
    json.beginArray();
    bool first = true;
    for (const analysis::DesignResultRow row : analysis::designResultRows(entries.design)) {
        const analysis::DesignResultRowText text = analysis::designResultRowText(row, entries.design, entries.model);
        json.beginObject();
        member(json, "name", analysis::designResultRowName(row));
        member(json, "definition", text.definition);
        member(json, "source", text.source);
        std::optional<double> value;
        if (row == analysis::DesignResultRow::Chance)
            value = entries.chance; // known from the design alone
        else if (result)
            value = analysis::designResultRowValue(row, *result);
        if (result || value)
            cell(json, "value", value);
        if (first && result) { // d′, with its interval and standard error
            intervalCell(json, result->dPrimeCi);
            cell(json, "standardError", result->dPrimeSe);
            member(json, "method", analysis::designIntervalMethod());
            member(json, "standardErrorMethod", analysis::designStandardErrorMethod(entries.design));
        }
        first = false;
        json.endObject();
    }
    json.endArray();
    json.key("notes");
    json.strings(result ? result->notes : std::vector<std::string>{});
    json.key("exportable");
    json.boolean(result && entries.input && !entries.hasProblems());
    json.key("picture");
    writePicture(json, designPicture(entries));
    json.endObject();
    return out;
}

// One export of a design case, exactly as `varnelle-cli design` writes it;
// empty while an entry cannot be used.
std::string exportDesign(const emscripten::val& given, const std::string& format)
{
    const analysis::DesignEntryAnalysis entries = analysis::analyseDesignEntries(designEntries(given));
    if (!entries.result || !entries.input || entries.hasProblems())
        return {};
    const analysis::ResultFormat chosen = format == "json" ? analysis::ResultFormat::Json
        : format == "csv"                                  ? analysis::ResultFormat::Csv
                                                           : analysis::ResultFormat::Text;
    return analysis::designExport(*entries.input, *entries.result, chosen);
}

// --- rating tables ---------------------------------------------------------

std::vector<std::string> textsOf(const emscripten::val& given, const char* key)
{
    std::vector<std::string> texts;
    const emscripten::val list = given[key];
    if (!list.isArray())
        return texts;
    const auto length = list["length"].as<unsigned>();
    for (unsigned i = 0; i < length; ++i)
        texts.push_back(list[i].isString() ? list[i].as<std::string>() : std::string());
    return texts;
}

struct RatingEntries {
    analysis::RatingCells cells;
    analysis::Entry confidence;
    std::optional<std::variant<analysis::RatingAnalysis, analysis::RocProblem>> analysed;

    const analysis::RatingAnalysis* result() const
    {
        return analysed ? std::get_if<analysis::RatingAnalysis>(&*analysed) : nullptr;
    }
};

RatingEntries ratingEntries(const emscripten::val& given)
{
    RatingEntries entries;
    entries.cells = analysis::readRatingCells(textsOf(given, "signal"), textsOf(given, "noise"));
    entries.confidence = analysis::readProportionEntry(textOf(given, "confidence"), analysis::confidenceEntry);
    if (entries.cells.table)
        entries.analysed = analysis::analyseRatings(*entries.cells.table, entries.confidence.value.value_or(0.95));
    return entries;
}

void fitRow(JsonWriter& json, std::string_view name, const std::vector<double>* criteria,
    const std::optional<analysis::GoodnessOfFit>& fit)
{
    json.beginObject();
    member(json, "name", name);
    if (criteria) {
        std::string text;
        for (const double criterion : *criteria)
            text += (text.empty() ? "" : ", ") + tableNumber(criterion);
        member(json, "criteria", text);
    } else {
        member(json, "criteria", name == "equal against unequal" ? "" : analysis::absentMark);
    }
    cell(json, "g2", fit ? std::optional(fit->g2) : std::nullopt);
    member(json, "df", fit ? std::to_string(fit->df) : std::string(analysis::absentMark));
    cell(json, "p", fit ? fit->p : std::nullopt);
    json.endObject();
}

// A rating table's "ROC results" and "Fits", the problems of its cells
// (keyed "signal-0", "noise-2", lowest rating first) and one picture (0:
// the ROC curve, 1: the zROC), as JSON.
std::string analyseRatingTable(const emscripten::val& given)
{
    const RatingEntries entries = ratingEntries(given);
    const analysis::RatingAnalysis* result = entries.result();
    const int categories = static_cast<int>(textsOf(given, "signal").size());
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("problems");
    json.beginObject();
    for (const auto& [at, problem] : entries.cells.problems) {
        problemMember(
            json, (at.signal ? "signal-" : "noise-") + std::to_string(at.category), problem.message, problem.missing);
    }
    if (entries.confidence.problem) {
        problemMember(json, "confidence", entries.confidence.problem->message, entries.confidence.problem->missing);
    }
    if (entries.analysed && !result) {
        problemMember(json, "whole", std::get<analysis::RocProblem>(*entries.analysed).message, false);
    }
    json.endObject();
    json.key("readAs");
    json.beginObject();
    if (!entries.confidence.readAs.empty())
        member(json, "confidence", entries.confidence.readAs);
    json.endObject();
    member(json, "prompt",
        result ? std::string()
               : "Type how often each rating was given on signal and on noise trials; every "
                 "measure follows as you type.");
    const bool intervals = result && !entries.confidence.problem;
    member(json, "intervalHeader",
        intervalHeader(intervals ? std::optional(entries.confidence.value.value_or(0.95)) : std::nullopt));
    json.key("results");
    json.beginArray();
    if (result) {
        for (const analysis::RatingMeasureRow& row : analysis::ratingMeasureRows(*result)) {
            json.beginObject();
            member(json, "name", row.name);
            const analysis::RocMeasureText* text = analysis::rocMeasureText(row.name);
            member(json, "definition", text ? text->definition : "");
            member(json, "source", text ? text->source : "");
            cell(json, "value", row.value);
            intervalCell(json, intervals ? row.interval : std::nullopt);
            cell(json, "standardError", row.standardError);
            member(json, "method", text ? text->intervalMethod : "");
            json.endObject();
        }
    }
    json.endArray();
    json.key("fits");
    json.beginArray();
    if (result) {
        const auto& uv = result->unequalVariance;
        const auto& ev = result->equalVariance;
        fitRow(json, "G², unequal variance", uv ? &uv->criteria : nullptr, uv ? std::optional(uv->fit) : std::nullopt);
        fitRow(json, "G², equal variance", ev ? &ev->criteria : nullptr, ev ? std::optional(ev->fit) : std::nullopt);
        fitRow(json, "equal against unequal", nullptr, result->equalVsUnequal);
    }
    json.endArray();
    json.key("notes");
    json.strings(result ? result->notes : std::vector<std::string>{});
    json.key("exportable");
    json.boolean(result && !entries.confidence.problem);
    json.key("categories");
    json.integer(categories);
    json.key("picture");
    const emscripten::val chosen = given["picture"];
    const int picture = chosen.isNumber() ? chosen.as<int>() : 0;
    if (result && picture >= 0 && picture < ratingPictureCount)
        writePicture(json, ratingPicture(*result, picture));
    else
        json.null();
    json.endObject();
    return out;
}

// One export of a rating table, exactly as `varnelle-cli ratings` writes it.
std::string exportRatingTable(const emscripten::val& given, const std::string& format)
{
    const RatingEntries entries = ratingEntries(given);
    const analysis::RatingAnalysis* result = entries.result();
    if (!result || entries.confidence.problem)
        return {};
    const analysis::ResultFormat chosen = format == "json" ? analysis::ResultFormat::Json
        : format == "csv"                                  ? analysis::ResultFormat::Csv
                                                           : analysis::ResultFormat::Text;
    return analysis::ratingExport(*entries.cells.table, *result, entries.confidence.value.value_or(0.95), chosen);
}

// --- batch files -----------------------------------------------------------

// A file's bytes, as the page read them.
std::string bytesOf(const emscripten::val& bytes)
{
    std::string text(bytes["length"].as<std::size_t>(), '\0');
    emscripten::val(emscripten::typed_memory_view(text.size(), reinterpret_cast<unsigned char*>(text.data())))
        .call<void>("set", bytes);
    return text;
}

// Hands what is written to the page in pieces as they come, so that results
// of any size are never held whole in the module's memory.
class PieceSink : public std::streambuf {
public:
    PieceSink(emscripten::val give, std::size_t pieceSize)
        : give_(std::move(give))
        , buffer_(pieceSize)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

protected:
    int_type overflow(int_type c) override
    {
        hand();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        hand();
        return 0;
    }

private:
    void hand()
    {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        if (size > 0)
            give_(emscripten::val::global("Uint8Array")
                      .new_(emscripten::typed_memory_view(size, reinterpret_cast<const unsigned char*>(pbase()))));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    emscripten::val give_;
    std::vector<char> buffer_;
};

// A batch file's bytes analysed as `varnelle-cli batch` analyses them, with
// the page's correction, confidence and interval method (given.correction,
// ...), format (given.format: "csv", "tsv" or "jsonl") and decimal mark
// (given.decimalMark: "point" or "comma"; found from the cells without one).
// Calls progress(bytes read, rows written) now and then, and piece(bytes)
// with the results as they are written, in order. Gives {rows} or {problem}.
// Run in the page's worker, so that the page keeps answering.
emscripten::val runTwoByTwoBatch(const emscripten::val& bytes, const emscripten::val& given,
    const emscripten::val& progress, const emscripten::val& piece)
{
    emscripten::val answer = emscripten::val::object();
    std::string input = bytesOf(bytes);
    const auto options = analysis::readOptions({textOf(given, "correction").value_or("none"),
        textOf(given, "confidence").value_or("0.95"), textOf(given, "interval").value_or("wilson")});
    if (const auto* problem = std::get_if<analysis::InputProblem>(&options)) {
        answer.set("problem", problem->message);
        return answer;
    }
    analysis::BatchSettings settings;
    const std::string format = textOf(given, "format").value_or("csv");
    settings.format = format == "jsonl" ? analysis::TableFormat::JsonLines
        : format == "tsv"               ? analysis::TableFormat::Tsv
                                        : analysis::TableFormat::Csv;
    if (const auto mark = textOf(given, "decimalMark"))
        settings.decimalMark = analysis::decimalMarkNamed(*mark);
    analysis::TwoByTwoBatch kind(std::get<analysis::Options>(options), std::nullopt);
    std::istringstream in(std::move(input));
    PieceSink sink(piece, std::size_t(8) << 20);
    std::ostream written(&sink);
    const bool tells = progress.typeOf().as<std::string>() == "function";
    const auto outcome =
        analysis::runBatch(in, written, kind, settings, {}, [&](std::uint64_t read, std::uint64_t rows) {
            if (tells)
                progress(static_cast<double>(read), static_cast<double>(rows));
        });
    if (const auto* problem = std::get_if<std::string>(&outcome)) {
        answer.set("problem", *problem);
        return answer;
    }
    answer.set("rows", static_cast<double>(std::get<analysis::BatchSummary>(outcome).rows));
    return answer;
}

// --- comparing d′ ----------------------------------------------------------

struct ComparisonEntries {
    analysis::EstimateEntries read;
    analysis::Entry confidence;
    std::optional<analysis::ComparisonOutcome> outcome;

    const analysis::DPrimeComparison* result() const
    {
        return outcome ? std::get_if<analysis::DPrimeComparison>(&*outcome) : nullptr;
    }
};

ComparisonEntries comparisonEntries(const emscripten::val& given)
{
    const std::vector<std::string> labels = textsOf(given, "labels");
    const std::vector<std::string> dPrimes = textsOf(given, "dPrimes");
    const std::vector<std::string> errors = textsOf(given, "errors");
    std::vector<analysis::EstimateTexts> rows;
    for (std::size_t i = 0; i < dPrimes.size(); ++i)
        rows.push_back(
            {i < labels.size() ? labels[i] : std::string(), dPrimes[i], i < errors.size() ? errors[i] : std::string()});
    ComparisonEntries entries;
    entries.read = analysis::readEstimateEntries(rows);
    entries.confidence = analysis::readProportionEntry(textOf(given, "confidence"), analysis::confidenceEntry);
    if (entries.read.usable() && !entries.confidence.problem && entries.read.estimates.size() >= 2)
        entries.outcome = analysis::compareDPrimes(entries.read.estimates, *entries.confidence.value);
    return entries;
}

// Several d′ compared (Marascuilo 1970): the test, the weighted mean and
// every pair in one table, the problems of the rows' entries (keyed "d-0",
// "se-2") and a picture of the estimates, as JSON.
std::string analyseComparison(const emscripten::val& given)
{
    const ComparisonEntries entries = comparisonEntries(given);
    const analysis::DPrimeComparison* result = entries.result();
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("problems");
    json.beginObject();
    for (const auto& [at, problem] : entries.read.problems)
        problemMember(json, (at.second == analysis::EstimateField::DPrime ? "d-" : "se-") + std::to_string(at.first),
            problem.message, problem.missing);
    if (entries.confidence.problem)
        problemMember(json, "confidence", entries.confidence.problem->message, entries.confidence.problem->missing);
    if (entries.read.whole)
        problemMember(json, "whole", *entries.read.whole, false);
    else if (entries.outcome && !result)
        problemMember(json, "whole", std::get<analysis::DesignProblem>(*entries.outcome).message, false);
    json.endObject();
    json.key("readAs");
    json.beginObject();
    if (!entries.confidence.readAs.empty())
        member(json, "confidence", entries.confidence.readAs);
    json.endObject();
    member(json, "prompt",
        result || entries.read.estimates.size() >= 2 || !entries.read.problems.empty()
            ? std::string()
            : "Type two or more d′ values with their standard errors, a row each; every result follows as you type.");
    member(json, "intervalHeader", intervalHeader(result ? std::optional(result->confidence) : std::nullopt));
    json.key("results");
    json.beginArray();
    if (result) {
        const auto row = [&json](const std::string& name, const std::optional<double>& value,
                             const std::optional<analysis::Interval>& interval, const std::optional<double>& se,
                             const char* definition) {
            json.beginObject();
            member(json, "name", name);
            member(json, "definition", definition);
            member(json, "source", "Marascuilo (1970)");
            cell(json, "value", value);
            intervalCell(json, interval);
            cell(json, "standardError", se);
            member(json, "method", "Wald");
            json.endObject();
        };
        row("χ²", result->chiSquare, std::nullopt, std::nullopt,
            "Σ wᵢ (dᵢ − d̄)², wᵢ = 1/SEᵢ²: how far the estimates lie from their weighted mean.");
        json.beginObject(); // a whole number, written whole
        member(json, "name", "df");
        member(json, "definition", "The number of estimates less 1.");
        member(json, "source", "Marascuilo (1970)");
        json.key("value");
        json.strings({std::to_string(result->df), std::to_string(result->df)});
        json.endObject();
        row("p", result->p, std::nullopt, std::nullopt, "The chance of a χ² this large if every d′ were equal.");
        row("weighted mean d′", result->weightedMean, std::nullopt, result->weightedMeanSe,
            "d̄ = Σ wᵢ dᵢ / Σ wᵢ, with standard error 1/√(Σ wᵢ).");
        for (const analysis::DPrimeDifference& pair : result->pairs)
            row(pair.firstLabel + " − " + pair.secondLabel, pair.difference, pair.ci, pair.standardError,
                "The difference of two d′, with standard error √(SE₁² + SE₂²).");
    }
    json.endArray();
    json.key("notes");
    json.strings(result ? result->notes : std::vector<std::string>{});
    json.key("exportable");
    json.boolean(result != nullptr);
    json.key("picture");
    if (result)
        writePicture(json, comparisonPicture(entries.read.estimates, *result));
    else
        json.null();
    json.endObject();
    return out;
}

// The comparison as `varnelle-cli compare` writes it ("json" or the report).
std::string exportComparison(const emscripten::val& given, const std::string& format)
{
    const ComparisonEntries entries = comparisonEntries(given);
    const analysis::DPrimeComparison* result = entries.result();
    if (!result)
        return {};
    return format == "json" ? analysis::comparisonJson(*result)
                            : analysis::comparisonReport(entries.read.estimates, *result, analysis::ReportDigits{});
}

// --- scores files ----------------------------------------------------------

// A scores file's header and first rows: {problem}, or {columns, truth,
// score, choices: per column {values, condition}} for the lists.
std::string previewScores(const emscripten::val& bytes, const std::string& name)
{
    std::istringstream in(bytesOf(bytes));
    const auto previewed = analysis::previewScoreFile(in, name);
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    if (const auto* problem = std::get_if<std::string>(&previewed)) {
        member(json, "problem", *problem);
        json.endObject();
        return out;
    }
    const auto& preview = std::get<analysis::ScoreFilePreview>(previewed);
    json.key("columns");
    json.strings(preview.columns);
    json.key("truth");
    json.integer(static_cast<long long>(preview.truth));
    json.key("score");
    json.integer(static_cast<long long>(preview.score));
    json.key("choices");
    json.beginArray();
    for (const auto& cells : preview.sample) {
        const analysis::TruthChoices choices = analysis::truthChoices(cells);
        json.beginObject();
        json.key("values");
        json.strings(choices.values);
        json.key("condition");
        if (choices.conditionValue)
            json.string(*choices.conditionValue);
        else
            json.null();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return out;
}

// At most this many points of a curve are drawn; every threshold stays for the cut-off.
constexpr std::size_t mostCurvePoints = 4000;

emscripten::val float64Array(const std::vector<double>& values)
{
    return emscripten::val::global("Float64Array").new_(emscripten::typed_memory_view(values.size(), values.data()));
}

std::string percentOf(double proportion)
{
    return analysis::shortestText(proportion * 100);
}

void scoreTables(JsonWriter& json, const analysis::ScoreAnalysis& analysed)
{
    member(json, "intervalHeader", percentOf(analysed.confidence) + " % interval");
    json.key("results");
    json.beginArray();
    const auto row = [&json](const std::string& name, const std::optional<double>& value,
                         const std::optional<analysis::Interval>& interval, const std::optional<double>& se) {
        json.beginObject();
        member(json, "name", name);
        const analysis::RocMeasureText* text = analysis::rocMeasureText(name);
        member(json, "definition", text ? text->definition : "");
        member(json, "source", text ? text->source : "");
        member(json, "method", text ? text->intervalMethod : "");
        cell(json, "value", value);
        intervalCell(json, interval);
        cell(json, "standardError", se);
        json.endObject();
    };
    for (const analysis::ScoreColumnResult& column : analysed.columns)
        row("AUC (empirical), " + column.column, column.auc.auc, column.auc.ci, column.auc.se);
    if (const auto& paired = analysed.comparison) {
        row("AUC difference, " + analysed.columns[0].column + " − " + analysed.columns[1].column, paired->difference,
            paired->ci, paired->se);
        row("AUC difference, z", paired->z, std::nullopt, std::nullopt);
        row("AUC difference, p", paired->p, std::nullopt, std::nullopt);
    }
    json.endArray();

    const auto& columns = analysed.columns;
    const auto signOf = [](const analysis::ScoreColumnResult& column) {
        return std::string(column.direction == analysis::ScoreDirection::LowerIsPositive ? "≤" : "≥");
    };
    // One direction goes in the heading; two, each in its row.
    const bool oneDirection = std::all_of(columns.begin(), columns.end(),
        [&](const analysis::ScoreColumnResult& column) { return column.direction == columns.front().direction; });
    member(json, "cutoffHeading",
        oneDirection && !columns.empty() ? "Best cut-off (score " + signOf(columns.front()) + ")" : "Best cut-off");
    json.key("cutoffs");
    json.beginArray();
    for (const analysis::ScoreColumnResult& column : columns) {
        json.beginObject();
        member(json, "name",
            oneDirection ? "best cut-off, " + column.column
                         : "best cut-off, " + column.column + " (score " + signOf(column) + ")");
        const auto& youden = column.youden; // none for an area of 0.5 or below
        json.key("threshold");
        json.beginArray();
        json.string(youden ? analysis::shortestText(youden->cutoff.threshold) : std::string(analysis::absentMark));
        json.string(youden ? analysis::shortestText(youden->cutoff.threshold) : std::string());
        json.endArray();
        cell(json, "sensitivity", youden ? std::optional(youden->sensitivity) : std::nullopt);
        cell(json, "specificity", youden ? std::optional(youden->specificity) : std::nullopt);
        cell(json, "youden", youden ? std::optional(youden->youdenJ) : std::nullopt);
        json.endObject();
    }
    json.endArray();
    json.key("notes");
    json.strings(analysed.notes);
}

Picture scoresPicture(const analysis::ScoreAnalysis& analysed, const std::vector<analysis::PointSeries>& curves)
{
    Picture picture;
    picture.title = "ROC curve";
    picture.aspect = 1;
    const auto ticks = [] {
        std::vector<std::pair<double, std::string>> marks;
        for (int fifth = 0; fifth <= 5; ++fifth)
            marks.emplace_back(fifth / 5.0, analysis::shortestText(fifth / 5.0));
        return marks;
    };
    picture.x = {0, 1, false, true, "1 − specificity", ticks()};
    picture.y = {0, 1, false, true, "sensitivity", ticks()};
    const auto& columns = analysed.columns;
    picture.layers.push_back({"chance", "line", "grey", "dot", {{0, 0}, {1, 1}}, {}});
    picture.layers.push_back({columns.front().column, "line", "blue", "solid", curves.front(), {}});
    if (curves.size() > 1)
        picture.layers.push_back({columns[1].column, "line", "orange", "dash", curves[1], {}});
    const auto& best = columns.front().youden;
    if (best)
        picture.layers.push_back(
            {"largest Youden's J", "points", "green", "diamond", {{1 - best->specificity, best->sensitivity}}, {}});
    picture.caption = columns.front().column + ": AUC = " + tableNumber(columns.front().auc.auc);
    if (best)
        picture.caption +=
            "; largest J = " + tableNumber(best->youdenJ) + " at " + analysis::shortestText(best->cutoff.threshold);
    if (columns.size() > 1)
        picture.caption += "; " + columns[1].column + ": AUC = " + tableNumber(columns[1].auc.auc);
    picture.description = "The empirical ROC curve of " + columns.front().column + ", area " +
        tableNumber(columns.front().auc.auc) +
        (best ? ", with the threshold of largest Youden's J at sensitivity " + tableNumber(best->sensitivity) +
                    " and specificity " + tableNumber(best->specificity)
              : std::string()) +
        ". The diagonal is chance.";
    return picture;
}

// A scores file read whole with the columns, truth coding and directions
// chosen (given.truth, given.scores, given.directions: "lower" or "higher"
// each, given.positive, given.negatives, given.confidence): {problem}, or
// {tables: JSON of the tables, notes, picture and exports; thresholds,
// truePositives, falsePositives: every threshold of the first score,
// strictest first; positives, negatives, youden: the index of its best}.
emscripten::val readScores(const emscripten::val& bytes, const emscripten::val& given)
{
    emscripten::val answer = emscripten::val::object();
    analysis::ScoreFileSettings settings;
    settings.truth = textOf(given, "truth").value_or("");
    settings.scores = textsOf(given, "scores");
    for (const std::string& direction : textsOf(given, "directions"))
        settings.directions.push_back(direction == "lower" ? analysis::ScoreDirection::LowerIsPositive
                                                           : analysis::ScoreDirection::HigherIsPositive);
    settings.positive = textOf(given, "positive");
    settings.negatives = textsOf(given, "negatives");
    const analysis::Entry confidence =
        analysis::readProportionEntry(textOf(given, "confidence"), analysis::confidenceEntry);
    std::string text = bytesOf(bytes);
    settings.bytes = text.size();
    std::istringstream in(std::move(text));
    auto read = analysis::readScoreFile(in, settings);
    if (const auto* problem = std::get_if<analysis::ScoreFileProblem>(&read)) {
        answer.set("problem", problem->message);
        return answer;
    }
    const analysis::ScoreFile& file = std::get<analysis::ScoreFile>(read);
    const auto analysed = analysis::analyseScores(file, confidence.value.value_or(0.95));
    if (const auto* problem = std::get_if<analysis::RocProblem>(&analysed)) {
        answer.set("problem", problem->message);
        return answer;
    }
    const auto& analysis = std::get<analysis::ScoreAnalysis>(analysed);

    std::vector<analysis::PointSeries> curves;
    std::vector<double> thresholds;
    std::vector<double> truePositives;
    std::vector<double> falsePositives;
    for (std::size_t column = 0; column < file.scores.size(); ++column) {
        const analysis::RankedScores& scores = file.scores[column];
        std::vector<analysis::Cutoff> cutoffs;
        analysis::forEachCutoff(scores, [&cutoffs](const analysis::Cutoff& cutoff) { cutoffs.push_back(cutoff); });
        const auto positives = static_cast<double>(scores.positives());
        const auto negatives = static_cast<double>(scores.negatives());
        analysis::PointSeries curve{{0, 0}};
        const std::size_t step = std::max<std::size_t>(1, (cutoffs.size() + mostCurvePoints - 1) / mostCurvePoints);
        for (std::size_t i = 0; i < cutoffs.size(); ++i)
            if (i % step == 0 || i + 1 == cutoffs.size())
                curve.push_back({static_cast<double>(cutoffs[i].falsePositives) / negatives,
                    static_cast<double>(cutoffs[i].truePositives) / positives});
        curves.push_back(std::move(curve));
        if (column == 0) {
            long long youden = -1;
            const auto& best = analysis.columns.front().youden;
            for (std::size_t i = 0; i < cutoffs.size(); ++i) {
                thresholds.push_back(cutoffs[i].threshold);
                truePositives.push_back(static_cast<double>(cutoffs[i].truePositives));
                falsePositives.push_back(static_cast<double>(cutoffs[i].falsePositives));
                if (best && cutoffs[i].threshold == best->cutoff.threshold)
                    youden = static_cast<long long>(i);
            }
            answer.set("youden", static_cast<double>(youden));
            answer.set("positives", positives);
            answer.set("negatives", negatives);
        }
    }
    answer.set("thresholds", float64Array(thresholds));
    answer.set("truePositives", float64Array(truePositives));
    answer.set("falsePositives", float64Array(falsePositives));

    std::string out;
    JsonWriter json(out);
    json.beginObject();
    member(json, "status",
        analysis::groupedNumber(analysis.positives + analysis.negatives) +
            " cases: " + analysis::groupedNumber(analysis.positives) + " with the condition and " +
            analysis::groupedNumber(analysis.negatives) + " without.");
    member(json, "lower", analysis.columns.front().direction == analysis::ScoreDirection::LowerIsPositive ? "≤" : "≥");
    scoreTables(json, analysis);
    json.key("picture");
    writePicture(json, scoresPicture(analysis, curves));
    member(json, "json", analysis::scoreJson(analysis));
    member(json, "text", analysis::scoreReport(analysis));
    json.endObject();
    answer.set("tables", out);
    return answer;
}

// The help page's ROC measures: each one's definition, source and interval.
std::string rocMeasureHelp()
{
    std::string out;
    JsonWriter json(out);
    json.beginArray();
    for (const analysis::RocMeasureText& measure : analysis::rocMeasureTexts()) {
        json.beginObject();
        member(json, "name", measure.name);
        member(json, "definition", measure.definition);
        member(json, "source", measure.source);
        member(json, "interval", measure.intervalMethod);
        json.endObject();
    }
    json.endArray();
    return out;
}

// The help page: each measure's definition and source.
std::string measureHelp()
{
    std::string out;
    JsonWriter json(out);
    json.beginArray();
    for (const analysis::MeasureRow& row : analysis::measureRows(analysis::AnalysisResult{})) {
        const MeasureHelp help = measureHelpOf(row.name);
        json.beginObject();
        member(json, "name", row.name);
        member(json, "definition", help.definition);
        member(json, "source", help.source);
        member(json, "interval", help.interval);
        json.endObject();
    }
    json.endArray();
    return out;
}

} // namespace

} // namespace varnelle::web

EMSCRIPTEN_BINDINGS(varnelle)
{
    emscripten::function("analyseYesNo", &varnelle::web::analyseYesNo);
    emscripten::function("exportYesNo", &varnelle::web::exportYesNo);
    emscripten::function("twoByTwoBatch", &varnelle::web::twoByTwoBatch);
    emscripten::function("measureHelp", &varnelle::web::measureHelp);
    emscripten::function("rocMeasureHelp", &varnelle::web::rocMeasureHelp);
    emscripten::function("designCatalogue", &varnelle::web::designCatalogue);
    emscripten::function("analyseDesign", &varnelle::web::analyseDesign);
    emscripten::function("exportDesign", &varnelle::web::exportDesign);
    emscripten::function("analyseRatingTable", &varnelle::web::analyseRatingTable);
    emscripten::function("runTwoByTwoBatch", &varnelle::web::runTwoByTwoBatch);
    emscripten::function("previewScores", &varnelle::web::previewScores);
    emscripten::function("readScores", &varnelle::web::readScores);
    emscripten::function("analyseComparison", &varnelle::web::analyseComparison);
    emscripten::function("exportComparison", &varnelle::web::exportComparison);
    emscripten::function("numberText", &varnelle::analysis::shortestText);
    emscripten::function("exportRatingTable", &varnelle::web::exportRatingTable);
}
