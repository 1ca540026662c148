#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle::analysis {

// A cell that holds no value: empty, only spaces (no-break ones too), or a
// spreadsheet's or a statistics package's mark for a missing value (NA,
// <NA>, N/A, #N/A, #NV, NaN, NULL, None, a lone -), in any letter case.
bool isEmptyCell(std::string_view text);

// One record of a CSV file.
struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t line = 0; // the line it starts on, from 1
    std::string problem; // why the record is malformed; empty when it is sound
};

// Reads RFC 4180 CSV one record at a time, so that memory stays flat however
// long the input. Lines may end in LF, CR LF or CR; a UTF-8 byte-order mark
// is skipped and remembered; blank lines are skipped. Quoted fields may hold
// the separator, quotes (doubled) and line breaks. The separator is a comma,
// a semicolon or a tab: given, or found from the first line as the one that
// appears most often outside quotes. A line that is not UTF-8 is read as
// Windows-1252, as spreadsheets on Windows write it, and given as UTF-8.
//
// Nothing malformed is fatal and no line is lost. A line longer than the
// limit becomes a record with a problem. A quoted field may run on over at
// most 100 lines and the limit, and the record it makes must be sound: its
// quote closed, nothing after the closing quote and, once expectFields() is
// called, the expected number of fields. Otherwise its first line becomes a
// record with a problem and the lines after it are read again.
class CsvReader {
public:
    // A separator of 0 is found from the first line.
    explicit CsvReader(std::istream& in, std::size_t longestRecord = 1 << 20, char separator = ',');

    // The next record, or false at the end of the input.
    bool next(CsvRecord& record);

    // The next line's separator is found from it, unless one was given: a
    // title line above the header does not decide it.
    void findSeparatorAgain()
    {
        if (!separatorGiven_)
            separator_ = 0;
    }

    // From now on, a record over several lines must have this many fields.
    void expectFields(std::size_t count) { expectedFields_ = count; }

    // Bytes taken from the stream so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

    // The separator: as given, or as found once the first record is read.
    char separator() const { return separator_; }
    // Whether the input began with a UTF-8 byte-order mark.
    bool hadByteOrderMark() const { return byteOrderMark_; }
    // The first line that was not UTF-8 and was read as Windows-1252; 0 if none.
    std::size_t firstWindows1252Line() const { return firstWindows1252Line_; }
    // Whether the input was UTF-16.
    bool wasUtf16() const { return encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be; }
    // Why the input could not be read at all (UTF-16 without a byte-order
    // mark), once next() has given false; empty otherwise.
    const std::string& encodingProblem() const { return encodingProblem_; }

private:
    struct Line {
        std::string text;
        std::size_t number = 0;
        bool tooLong = false;
    };

    bool nextLine(Line& line);
    bool readFromStream(Line& line);
    bool fill();
    void findEncoding();
    void decodeUtf16();
    void appendUtf8(char32_t code);

    enum class Encoding { Utf8, Utf16Le, Utf16Be };

    std::istream& in_;
    std::size_t longest_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool skipLineFeed_ = false; // the last line ended in CR: a LF right after it belongs to it
    bool atStart_ = true;
    char separator_;
    bool separatorGiven_;
    bool byteOrderMark_ = false;
    std::size_t firstWindows1252Line_ = 0;
    std::size_t lineNumber_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::size_t expectedFields_ = 0;
    bool encodingKnown_ = false;
    Encoding encoding_ = Encoding::Utf8;
    std::optional<unsigned char> carry_; // a UTF-16 unit's first byte at the end of a block
    char16_t highSurrogate_ = 0; // the first half of a UTF-16 pair not yet matched
    std::string decoded_;
    std::string encodingProblem_;
    std::deque<Line> again_;
    Line first_;
};

} // namespace varnelle::analysis
