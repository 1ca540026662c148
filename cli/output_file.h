#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace varnelle::cli {

// A stream buffer that writes to a file descriptor and remembers the first
// error, so that a full disk or a closed pipe is reported rather than lost.
class DescriptorBuffer : public std::streambuf {
public:
    // owned: the descriptor is closed with the buffer.
    DescriptorBuffer(int descriptor, bool owned);
    ~DescriptorBuffer() override;
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // The first error, as errno gave it; 0 if none.
    int error() const { return error_; }
    // Writes what is held and closes the descriptor if it is owned; false on any failure.
    bool close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what the buffer holds and empties it; false on an error.
    bool writeHeld();
    // Writes it all, or remembers the error; false on an error.
    bool writeAll(const char* text, std::size_t count);

    int descriptor_;
    bool owned_;
    std::vector<char> space_;
    int error_ = 0;
};

// Where -o sends the results, written so that no file is ever harmed:
// - a new path or a regular file is written under a temporary name beside
//   it and renamed onto it only when complete, so that an interrupted or
//   failed run leaves the old file as it was;
// - a symbolic link is followed and its target replaced the same way;
// - anything else (a device, a named pipe, /dev/stdout, /dev/fd/N) is
//   written into directly, never replaced by a file.
// Every write is checked; the temporary file is removed if the run fails,
// if the object is destroyed without commit(), and on SIGINT, SIGTERM or
// SIGHUP once removeTemporaryFilesOnInterrupt() has been called.
class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the file or its temporary stand-in; false with the reason if it cannot.
    bool open(std::string& problem);
    std::ostream& stream();
    // Flushes and closes, and renames a temporary file onto its target;
    // false with the reason if any step fails, the old file then untouched.
    bool commit(std::string& problem);

private:
    void discard();

    std::string path_; // as given
    std::string target_; // the file to replace, symbolic links followed; empty when written directly
    std::string temporary_;
    std::unique_ptr<DescriptorBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// Why an output may not be written: it is one of the inputs (the same file,
// through a symbolic or hard link too, or standard input when an input is
// "-" and stdinIsFile says standard input is the process's own), so writing
// it would replace what is still to be read. `option` names the output as
// typed ("-o", "--cutoffs"). Nothing for "-" (standard output) or a file
// that is none of them.
std::optional<std::string> outputNamesInput(
    const std::string& option, const std::string& output, const std::vector<std::string>& inputs, bool stdinIsFile);

// Installs the signal handlers that remove an unfinished temporary file.
void removeTemporaryFilesOnInterrupt();

// Flushes a stream and says why it failed, if it did: "No space left on device".
bool flushed(std::ostream& out, std::string& reason);

} // namespace varnelle::cli
