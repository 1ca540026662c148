#include "cli/output_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varnelle::cli {

namespace {

// The temporary file a signal handler must remove: a fixed buffer, since a
// handler may not allocate.
std::array<char, PATH_MAX + 16> pendingPath{};
volatile std::sig_atomic_t pending = 0;

void setPending(const std::string& path)
{
    pending = 0;
    if (path.empty() || path.size() >= pendingPath.size())
        return;
    std::memcpy(pendingPath.data(), path.c_str(), path.size() + 1);
    pending = 1;
}

extern "C" void onInterrupt(int signalNumber)
{
    if (pending)
        unlink(pendingPath.data());
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

std::string reason(int error = errno)
{
    return std::strerror(error);
}

// The mode a new file gets: the target's own if it exists, else the usual 0666 less the umask.
mode_t modeFor(const std::string& target)
{
    struct stat existing { };
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file cannot be made in its folder: the file is written beside its
// target and renamed, so a folder that cannot be written to is said as such.
std::string folderProblem(const std::string& path, const std::string& target, int error)
{
    const std::string folder = directoryOf(target);
    if (error == EACCES || error == EPERM || error == EROFS)
        return "cannot write " + path + ": the folder " + folder + " cannot be written to (" + reason(error) +
            "); choose a folder you may write to.";
    struct stat status { };
    if ((error == ENOENT || error == ENOTDIR) && stat(folder.c_str(), &status) != 0)
        return "cannot write " + path + ": the folder " + folder + " does not exist.";
    if (error == ENOENT || error == ENOTDIR)
        return "cannot write " + path + ": the folder " + folder + " cannot be written to (" + reason(error) +
            "); choose a folder you may write to.";
    return "cannot write " + path + " in the folder " + folder + ": " + reason(error);
}

// The descriptor a path names when it is one of this process's own open
// descriptors (/dev/stdout, /dev/fd/1, /proc/self/fd/1), or -1.
int ownDescriptor(const std::string& path)
{
    static const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/" + std::to_string(getpid()) + "/fd/"};
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string& prefix : prefixes) {
        if (path.rfind(prefix, 0) != 0)
            continue;
        const std::string number = path.substr(prefix.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(number);
    }
    return -1;
}

// What a path leads to once its symbolic links are followed.
struct Destination {
    std::string path; // the last path on the way: the file itself, or where a new one goes
    bool exists = false;
    bool regular = false;
    int descriptor = -1; // one of ours, written into directly
};

Destination follow(std::string path)
{
    Destination destination;
    for (int hops = 0; hops < 40; ++hops) {
        if ((destination.descriptor = ownDescriptor(path)) >= 0) {
            destination.path = path;
            destination.exists = true;
            return destination;
        }
        struct stat status { };
        if (lstat(path.c_str(), &status) != 0) {
            destination.path = path;
            return destination;
        }
        if (!S_ISLNK(status.st_mode)) {
            destination.path = path;
            destination.exists = true;
            destination.regular = S_ISREG(status.st_mode);
            return destination;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), link.data(), link.size() - 1);
        if (length < 0)
            break;
        std::string next(link.data(), static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : directoryOf(path).append("/").append(next);
    }
    // A loop of links: opening it directly reports the loop.
    destination.path = path;
    destination.exists = true;
    return destination;
}

} // namespace

DescriptorBuffer::DescriptorBuffer(int descriptor, bool owned)
    : descriptor_(descriptor)
    , owned_(owned)
    , space_(1 << 16)
{
    setp(space_.data(), space_.data() + space_.size());
}

DescriptorBuffer::~DescriptorBuffer()
{
    if (descriptor_ >= 0)
        writeHeld(); // what is left; a failure here has no one left to tell
    if (owned_ && descriptor_ >= 0)
        ::close(descriptor_);
}

bool DescriptorBuffer::close()
{
    const bool written = sync() == 0;
    if (owned_ && descriptor_ >= 0) {
        const int fd = descriptor_;
        descriptor_ = -1;
        if (::close(fd) != 0 && error_ == 0)
            error_ = errno;
    }
    return written && error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (sync() != 0)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

// Text larger than the buffer goes to the descriptor directly, after what
// the buffer holds, rather than being copied through it.
std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count < static_cast<std::streamsize>(space_.size()))
        return std::streambuf::xsputn(text, count);
    if (sync() != 0 || !writeAll(text, static_cast<std::size_t>(count)))
        return 0;
    return count;
}

bool DescriptorBuffer::writeAll(const char* text, std::size_t count)
{
    const char* next = text;
    const char* const end = text + count;
    while (next < end && error_ == 0) {
        const ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(end - next));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : EIO;
            break;
        }
        next += written;
    }
    return error_ == 0;
}

bool DescriptorBuffer::writeHeld()
{
    if (error_ == 0)
        writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(space_.data(), space_.data() + space_.size());
    return error_ == 0;
}

int DescriptorBuffer::sync()
{
    return writeHeld() ? 0 : -1;
}

OutputFile::OutputFile(std::string path)
    : path_(std::move(path))
{
}

OutputFile::~OutputFile()
{
    discard();
}

std::ostream& OutputFile::stream()
{
    return *stream_;
}

bool OutputFile::open(std::string& problem)
{
    const Destination destination = follow(path_);
    int fd = -1;
    bool owned = true;
    if (destination.descriptor >= 0) {
        fd = destination.descriptor;
        owned = false;
        if (fcntl(fd, F_GETFD) < 0) {
            problem = "cannot write " + path_ + ": " + reason();
            return false;
        }
    } else if (destination.exists && !destination.regular) {
        fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            problem = "cannot write " + path_ + ": " + reason();
            return false;
        }
    } else {
        target_ = destination.path;
        std::string pattern = target_ + ".XXXXXX";
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            problem = folderProblem(path_, target_, errno);
            return false;
        }
        temporary_ = pattern;
        setPending(temporary_);
        fchmod(fd, modeFor(target_));
    }
    buffer_ = std::make_unique<DescriptorBuffer>(fd, owned);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    return true;
}

bool OutputFile::commit(std::string& problem)
{
    stream_->flush();
    if (!buffer_->close() || !*stream_) {
        problem = "cannot write " + path_ + ": " + reason(buffer_->error() != 0 ? buffer_->error() : EIO);
        discard();
        return false;
    }
    if (temporary_.empty())
        return true;
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        problem = synced ? folderProblem(path_, target_, errno) : "cannot write " + path_ + ": " + reason();
        discard();
        return false;
    }
    setPending({});
    temporary_.clear();
    return true;
}

void OutputFile::discard()
{
    if (temporary_.empty())
        return;
    if (buffer_)
        buffer_->close();
    setPending({});
    unlink(temporary_.c_str());
    temporary_.clear();
}

std::optional<std::string> outputNamesInput(
    const std::string& option, const std::string& output, const std::vector<std::string>& inputs, bool stdinIsFile)
{
    if (output.empty() || output == "-")
        return std::nullopt;
    struct stat written { };
    if (::stat(output.c_str(), &written) != 0)
        return std::nullopt; // a file not there yet is no input
    for (const std::string& input : inputs) {
        struct stat read { };
        const bool found =
            input == "-" ? stdinIsFile && ::fstat(STDIN_FILENO, &read) == 0 : ::stat(input.c_str(), &read) == 0;
        // A device such as /dev/null may be both read and written.
        if (!found || read.st_dev != written.st_dev || read.st_ino != written.st_ino || !S_ISREG(read.st_mode))
            continue;
        std::string message = option;
        message += ' ';
        message += output;
        message += input == "-" ? " is standard input, the file being read," : " is the input " + input;
        message += " itself (the same file, perhaps through a link); writing it would replace the data before they "
                   "are read. Give the output a file of its own.";
        return message;
    }
    return std::nullopt;
}

void removeTemporaryFilesOnInterrupt()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signalNumber, onInterrupt);
    // An end no handler sees (an exception none caught) removes it too.
    std::set_terminate([] {
        if (pending)
            unlink(pendingPath.data());
        std::abort();
    });
}

bool flushed(std::ostream& out, std::string& reasonText)
{
    out.flush();
    if (out)
        return true;
    const auto* descriptor = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
    reasonText = descriptor && descriptor->error() != 0 ? reason(descriptor->error()) : "the write failed";
    return false;
}

} // namespace varnelle::cli
