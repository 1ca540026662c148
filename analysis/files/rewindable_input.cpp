#include "analysis/files/rewindable_input.h"

#include <algorithm>

namespace varnelle::analysis {

// Passes on what the source gives, keeping a copy; once replaying, gives
// the copy first and then the rest of the source.
class RewindableInput::Recording : public std::streambuf {
public:
    explicit Recording(std::streambuf* source)
        : source_(source)
        , block_(1 << 16)
        , copy_(std::tmpfile())
    {
    }
    ~Recording() override
    {
        if (copy_)
            std::fclose(copy_);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void replay()
    {
        replaying_ = true;
        if (copy_)
            std::rewind(copy_);
        memoryAt_ = 0;
        setg(nullptr, nullptr, nullptr);
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        std::size_t got = 0;
        if (replaying_) {
            if (copy_) {
                got = std::fread(block_.data(), 1, block_.size(), copy_);
            } else if (memoryAt_ < memory_.size()) {
                got = std::min(block_.size(), memory_.size() - memoryAt_);
                std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(memoryAt_), got, block_.begin());
                memoryAt_ += got;
            }
        }
        if (got == 0) {
            got = static_cast<std::size_t>(source_->sgetn(block_.data(), static_cast<std::streamsize>(block_.size())));
            if (!replaying_ && got > 0)
                keep(got);
        }
        if (got == 0)
            return traits_type::eof();
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(block_[0]);
    }

private:
    void keep(std::size_t got)
    {
        std::size_t written = 0;
        if (copy_) {
            written = std::fwrite(block_.data(), 1, got, copy_);
            if (written == got)
                return;
            // The disk is full: what the file holds moves to memory, and the rest is kept there.
            std::fflush(copy_);
            std::rewind(copy_);
            std::vector<char> part(1 << 16);
            while (const std::size_t read = std::fread(part.data(), 1, part.size(), copy_))
                memory_.append(part.data(), read);
            std::fclose(copy_);
            copy_ = nullptr;
        }
        memory_.append(block_.data() + written, got - written);
    }

    std::streambuf* source_;
    std::vector<char> block_;
    std::FILE* copy_;
    std::string memory_;
    std::size_t memoryAt_ = 0;
    bool replaying_ = false;
};

RewindableInput::RewindableInput(std::istream& in)
    : in_(in)
    , current_(&in)
    , start_(in.tellg())
{
    if (start_ != std::streampos(-1))
        return;
    in.clear();
    recording_ = std::make_unique<Recording>(in.rdbuf());
    recorded_ = std::make_unique<std::istream>(recording_.get());
    current_ = recorded_.get();
}

RewindableInput::~RewindableInput() = default;

std::istream& RewindableInput::rewind()
{
    if (recording_) {
        recording_->replay();
        recorded_->clear();
        return *recorded_;
    }
    in_.clear();
    in_.seekg(start_);
    return in_;
}

} // namespace varnelle::analysis
