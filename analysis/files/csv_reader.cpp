#include "analysis/files/csv_reader.h"

#include "analysis/files/header_binding.h"
#include "analysis/numbers/number_reading.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>
#include <string_view>

namespace varnelle::analysis {

namespace {

constexpr std::size_t bufferSize = 1 << 16;
constexpr std::size_t longestQuotedRun = 100; // lines one quoted field may span

// Splits the text of a record into fields, one physical line at a time.
class FieldParser {
public:
    FieldParser(std::vector<std::string>& fields, char separator)
        : fields_(fields)
        , separator_(separator)
    {
        startField();
    }

    void feed(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            // A run of characters that only go into the field goes in at once:
            // up to the separator outside quotes, up to a quote inside them.
            const bool plain =
                state_ == State::Unquoted || (state_ == State::FieldStart && text[i] != '"' && text[i] != separator_);
            if (plain || state_ == State::Quoted) {
                const std::size_t end = std::min(text.find(plain ? separator_ : '"', i), text.size());
                field().append(text.data() + i, end - i);
                if (plain)
                    state_ = State::Unquoted;
                i = end;
                if (i == text.size())
                    break;
            }
            take(text[i++]);
        }
    }

    // A line break inside a quoted field belongs to the field.
    void lineBreak() { field() += '\n'; }

    bool inQuotes() const { return state_ == State::Quoted; }
    bool textAfterQuote() const { return textAfterQuote_; }

    std::size_t finish()
    {
        fields_.resize(count_);
        return count_;
    }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    std::string& field() { return fields_[count_ - 1]; }

    void startField()
    {
        if (count_ < fields_.size())
            fields_[count_].clear();
        else
            fields_.emplace_back();
        ++count_;
        state_ = State::FieldStart;
    }

    void take(char c)
    {
        switch (state_) {
        case State::FieldStart:
            if (c == '"')
                state_ = State::Quoted;
            else if (c == separator_)
                startField();
            else {
                field() += c;
                state_ = State::Unquoted;
            }
            return;
        case State::Unquoted:
            if (c == separator_)
                startField();
            else
                field() += c; // a quote inside an unquoted field is taken as it stands
            return;
        case State::Quoted:
            if (c == '"')
                state_ = State::QuoteInQuoted;
            else
                field() += c;
            return;
        case State::QuoteInQuoted:
            if (c == '"') {
                field() += '"';
                state_ = State::Quoted;
            } else if (c == separator_) {
                startField();
            } else {
                textAfterQuote_ = true;
                field() += c;
                state_ = State::Unquoted;
            }
            return;
        }
    }

    std::vector<std::string>& fields_;
    char separator_;
    std::size_t count_ = 0;
    State state_ = State::FieldStart;
    bool textAfterQuote_ = false;
};

// The separator of a header line: of comma, semicolon and tab, the one found
// most often outside quotes; a comma where there is none.
char findSeparator(std::string_view line)
{
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

// The length of the UTF-8 sequence at the start of text, or 0 if it is not one.
std::size_t utf8Sequence(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF; // the bounds of the second byte, which rule out overlong forms and surrogates
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8Sequence(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined stand for themselves, as web browsers read them.
constexpr char16_t windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string fromWindows1252(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t code = byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : byte;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string limitText(std::size_t bytes)
{
    if (bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

bool isEmptyCell(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return true;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // A number, as most cells of a file are, starts with a digit; no mark of an empty cell does.
    if (text.size() > 12 || (text.front() >= '0' && text.front() <= '9'))
        return false;
    std::string lower(text);
    if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
        // A no-break space, as spreadsheets write an empty cell's room, is a space.
        lower = std::string(trimmedText(withPlainSpaces(text)));
        if (lower.empty())
            return true;
    }
    if (lower.size() > 4)
        return false;
    lower = lowerCase(lower);
    // R's NA, pandas' <NA>, Excel's #N/A (#NV in German), SPSS's and databases' marks, and a lone dash.
    return lower == "na" || lower == "<na>" || lower == "n/a" || lower == "#n/a" || lower == "#nv" || lower == "nan" ||
        lower == "null" || lower == "none" || lower == "-";
}

CsvReader::CsvReader(std::istream& in, std::size_t longestRecord, char separator)
    : in_(in)
    , longest_(longestRecord)
    , buffer_(bufferSize)
    , separator_(separator)
    , separatorGiven_(separator != 0)
{
}

bool CsvReader::fill()
{
    if (!in_ || !encodingProblem_.empty())
        return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(bufferSize));
    position_ = 0;
    end_ = static_cast<std::size_t>(in_.gcount());
    bytesRead_ += end_;
    if (!encodingKnown_) {
        encodingKnown_ = true;
        findEncoding();
    }
    if (encoding_ == Encoding::Utf8)
        return end_ > 0;
    if (end_ == 0) {
        if (!carry_ && !highSurrogate_)
            return false;
        // A byte or half a pair cut off at the end.
        carry_.reset();
        highSurrogate_ = 0;
        static constexpr char replacement[] = "\xEF\xBF\xBD";
        std::copy(replacement, replacement + 3, buffer_.begin());
        end_ = 3;
        return true;
    }
    decodeUtf16();
    return end_ > 0 || fill();
}

void CsvReader::findEncoding()
{
    const auto byte = [&](std::size_t i) { return i < end_ ? static_cast<unsigned char>(buffer_[i]) : 0x100; };
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        encoding_ = Encoding::Utf16Le;
        byteOrderMark_ = true;
        position_ = 2;
        return;
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        encoding_ = Encoding::Utf16Be;
        byteOrderMark_ = true;
        position_ = 2;
        return;
    }
    // Text of Latin letters in UTF-16 has a zero in every other byte; UTF-8
    // and Windows-1252 text has none.
    const std::size_t sample = std::min<std::size_t>(end_, 1024) & ~std::size_t{1};
    std::size_t evenZeros = 0;
    std::size_t oddZeros = 0;
    for (std::size_t i = 0; i < sample; ++i)
        if (buffer_[i] == 0)
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    const std::size_t pairs = sample / 2;
    if (pairs >= 2 && std::max(evenZeros, oddZeros) * 10 >= pairs * 4 && std::min(evenZeros, oddZeros) * 20 <= pairs) {
        encodingProblem_ = std::string("The file seems to be UTF-16 (") +
            (oddZeros > evenZeros ? "little-endian" : "big-endian") +
            ") without a byte-order mark, which cannot be read safely; save it as UTF-8, or as UTF-16 with a "
            "byte-order mark (as Excel's \"Unicode text\" is).";
        end_ = 0;
    }
}

void CsvReader::appendUtf8(char32_t code)
{
    if (code < 0x80) {
        decoded_ += static_cast<char>(code);
    } else if (code < 0x800) {
        decoded_ += static_cast<char>(0xC0 | (code >> 6));
        decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        decoded_ += static_cast<char>(0xE0 | (code >> 12));
        decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        decoded_ += static_cast<char>(0xF0 | (code >> 18));
        decoded_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void CsvReader::decodeUtf16()
{
    decoded_.clear();
    const bool little = encoding_ == Encoding::Utf16Le;
    std::size_t i = position_;
    const auto unit = [&](unsigned char first, unsigned char second) {
        const char16_t value =
            little ? static_cast<char16_t>(first | (second << 8)) : static_cast<char16_t>((first << 8) | second);
        if (highSurrogate_) {
            const char16_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (value >= 0xDC00 && value <= 0xDFFF) {
                appendUtf8(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (value - 0xDC00));
                return;
            }
            appendUtf8(0xFFFD);
        }
        if (value >= 0xD800 && value <= 0xDBFF)
            highSurrogate_ = value;
        else if (value >= 0xDC00 && value <= 0xDFFF)
            appendUtf8(0xFFFD);
        else
            appendUtf8(value);
    };
    if (carry_ && i < end_) {
        unit(*carry_, static_cast<unsigned char>(buffer_[i]));
        carry_.reset();
        ++i;
    }
    for (; i + 1 < end_; i += 2)
        unit(static_cast<unsigned char>(buffer_[i]), static_cast<unsigned char>(buffer_[i + 1]));
    if (i < end_)
        carry_ = static_cast<unsigned char>(buffer_[i]);
    if (buffer_.size() < decoded_.size())
        buffer_.resize(decoded_.size());
    std::copy(decoded_.begin(), decoded_.end(), buffer_.begin());
    position_ = 0;
    end_ = decoded_.size();
}

bool CsvReader::readFromStream(Line& line)
{
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    while (true) {
        if (position_ == end_ && !fill()) {
            if (!any)
                return false;
            break;
        }
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[position_] == '\n') {
                ++position_;
                continue;
            }
        }
        any = true;
        const char* begin = buffer_.data() + position_;
        const char* stop = buffer_.data() + end_;
        // The line ends at the first LF, or at a CR before it.
        const char* p = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(stop - begin)));
        if (!p)
            p = stop;
        if (const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(p - begin)))
            p = static_cast<const char*>(cr);
        const auto length = static_cast<std::size_t>(p - begin);
        const std::size_t room = longest_ - std::min(longest_, line.text.size());
        line.text.append(begin, std::min(length, room));
        line.tooLong = line.tooLong || length > room;
        position_ += length;
        if (p != stop) {
            skipLineFeed_ = *p == '\r';
            ++position_;
            break;
        }
    }
    line.number = ++lineNumber_;
    if (atStart_) {
        atStart_ = false;
        if (line.text.rfind("\xEF\xBB\xBF", 0) == 0) {
            byteOrderMark_ = true;
            line.text.erase(0, 3);
        }
    }
    if (!isUtf8(line.text)) {
        line.text = fromWindows1252(line.text);
        if (firstWindows1252Line_ == 0)
            firstWindows1252Line_ = line.number;
    }
    return true;
}

bool CsvReader::nextLine(Line& line)
{
    if (again_.empty())
        return readFromStream(line);
    line = std::move(again_.front());
    again_.pop_front();
    return true;
}

bool CsvReader::next(CsvRecord& record)
{
    Line& first = first_;
    do {
        if (!nextLine(first))
            return false;
    } while (first.text.empty() && !first.tooLong);

    record.line = first.number;
    record.problem.clear();
    const std::string where = "line " + std::to_string(first.number);
    if (first.tooLong) {
        record.fields.clear();
        record.problem = where + " is longer than " + limitText(longest_) + ", the most a record may hold.";
        return true;
    }

    // The separator is found from the first line with text; a row of only
    // separators before it is empty whatever they are.
    const bool onlySeparators = first.text.find_first_not_of(",;\t ") == std::string::npos;
    if (separator_ == 0 && onlySeparators) {
        record.fields.assign(1, std::string());
        return true;
    }
    if (separator_ == 0)
        separator_ = findSeparator(first.text);
    FieldParser parser(record.fields, separator_);
    parser.feed(first.text);
    if (!parser.inQuotes()) {
        parser.finish();
        if (parser.textAfterQuote())
            record.problem = where + ": text follows the closing quote of a field.";
        return true;
    }

    // A quoted field that runs on to the next lines.
    std::vector<Line> extra;
    std::size_t size = first.text.size();
    Line more;
    while (parser.inQuotes() && extra.size() < longestQuotedRun && nextLine(more)) {
        const bool joins = !more.tooLong && size + more.text.size() + 1 <= longest_;
        extra.push_back(std::move(more));
        if (!joins)
            break;
        size += extra.back().text.size() + 1;
        parser.lineBreak();
        parser.feed(extra.back().text);
    }
    const bool closed = !parser.inQuotes();
    const std::size_t fields = parser.finish();
    if (closed && !parser.textAfterQuote() && (expectedFields_ == 0 || fields == expectedFields_))
        return true;

    // Not a sound record: the first line stands alone, its quote left open,
    // and the lines after it are read again.
    again_.insert(again_.begin(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
    FieldParser alone(record.fields, separator_);
    alone.feed(first.text);
    alone.finish();
    record.problem = where + ": a quoted field is never closed.";
    return true;
}

} // namespace varnelle::analysis
