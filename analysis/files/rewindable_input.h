#pragma once

#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace varnelle::analysis {

// An input read twice: once to learn something about it (the decimal mark
// of its numbers) and again from its start to use it. A file is sought back
// to where it started; a pipe or standard input, which cannot be, has what
// the first reading took copied to a temporary file on the way, and is read
// again from that copy and then on from where the first reading stopped,
// so that memory stays flat however long the input.
class RewindableInput {
public:
    explicit RewindableInput(std::istream& in);
    ~RewindableInput();
    RewindableInput(const RewindableInput&) = delete;
    RewindableInput& operator=(const RewindableInput&) = delete;

    // The input for the first reading.
    std::istream& stream() { return *current_; }
    // The input again from its start, for the second reading.
    std::istream& rewind();

private:
    class Recording;

    std::istream& in_;
    std::istream* current_;
    std::streampos start_;
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<std::istream> recorded_;
};

} // namespace varnelle::analysis
