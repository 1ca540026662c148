#include "analysis/paired/paired_entries.h"

#include "analysis/two_by_two/case_reading.h"

namespace varnelle::analysis {

namespace {

constexpr PairedField withFields[] = {
    PairedField::WithBoth, PairedField::WithAOnly, PairedField::WithBOnly, PairedField::WithNeither};
constexpr PairedField withoutFields[] = {
    PairedField::WithoutBoth, PairedField::WithoutAOnly, PairedField::WithoutBOnly, PairedField::WithoutNeither};

void take(PairedEntryAnalysis& entries, PairedField field, const Entry& entry)
{
    if (entry.problem)
        entries.problems[field] = *entry.problem;
    if (!entry.readAs.empty())
        entries.readAs[field] = entry.readAs;
}

// The four counts of one group, or nothing while one of them cannot be used.
std::optional<PairedOutcomes> readGroup(
    PairedEntryAnalysis& entries, const std::optional<std::string> (&texts)[4], const PairedField (&fields)[4])
{
    double counts[4] = {};
    bool read = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const Entry entry = readCountEntry(texts[i], pairedFieldName(fields[i]), 0, "give 0 where there is none.");
        take(entries, fields[i], entry);
        if (entry.value)
            counts[i] = *entry.value;
        else
            read = false;
    }
    if (!read)
        return std::nullopt;
    return PairedOutcomes{counts[0], counts[1], counts[2], counts[3]};
}

void dropIntervals(PairedAnalysis& a)
{
    for (auto* interval : {&a.sensitivityACi, &a.sensitivityBCi, &a.specificityACi, &a.specificityBCi,
             &a.sensitivityDifferenceCi, &a.specificityDifferenceCi, &a.relativeSensitivityCi, &a.relativeSpecificityCi,
             &a.relativePpvCi, &a.relativeNpvCi})
        interval->reset();
}

} // namespace

std::string_view pairedFieldName(PairedField field)
{
    switch (field) {
    case PairedField::WithBoth:
        return "with the condition, both positive";
    case PairedField::WithAOnly:
        return "with the condition, A only";
    case PairedField::WithBOnly:
        return "with the condition, B only";
    case PairedField::WithNeither:
        return "with the condition, neither";
    case PairedField::WithoutBoth:
        return "without the condition, both positive";
    case PairedField::WithoutAOnly:
        return "without the condition, A only";
    case PairedField::WithoutBOnly:
        return "without the condition, B only";
    case PairedField::WithoutNeither:
        return "without the condition, neither";
    case PairedField::BaseRate:
        return "base rate";
    case PairedField::Confidence:
        return "confidence";
    case PairedField::Whole:
        break;
    }
    return "counts";
}

PairedEntryAnalysis analysePairedEntries(const PairedEntryTexts& texts)
{
    PairedEntryAnalysis entries;
    PairedOptions options;
    options.interval = intervalMethodFromName(texts.interval).value_or(IntervalMethod::Wilson);
    const Entry confidence = readProportionEntry(texts.confidence, confidenceEntry);
    take(entries, PairedField::Confidence, confidence);
    if (confidence.value)
        options.confidence = *confidence.value;
    else
        entries.intervals = false; // the estimates are found at any level; only their intervals wait
    const Entry baseRate = readProportionEntry(texts.baseRate, baseRateEntry);
    take(entries, PairedField::BaseRate, baseRate);
    options.baseRate = baseRate.value;
    // A base rate typed but not usable is not "the sample's": the values that need it wait.
    entries.predictiveValues = !baseRate.problem;
    options.predictiveValues = entries.predictiveValues;

    // Every count read, so that every bad one is marked.
    const auto with = readGroup(entries, texts.with, withFields);
    const auto without = readGroup(entries, texts.without, withoutFields);
    if (!with || !without)
        return entries;

    auto outcome = analysePaired({*with, *without}, options);
    if (const auto* problem = std::get_if<PairedProblem>(&outcome)) {
        entries.problems[PairedField::Whole] = EntryProblem{problem->message};
        return entries;
    }
    entries.analysis = std::move(std::get<PairedAnalysis>(outcome));
    if (!entries.intervals)
        dropIntervals(*entries.analysis);
    return entries;
}

} // namespace varnelle::analysis
