#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessFolder.h"

namespace fs = std::filesystem;

namespace {

// Owns a file descriptor and closes it once.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Answers whether the close succeeded: on some file systems it reports a failed write.
    bool close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(fd, contents.data() + written, contents.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

bool syncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A temporary is named ".<file>.tmp-<writer's pid>-<random>"; the leading dot keeps a leftover
// from a crash out of plain listings.
std::string temporaryPrefix(const fs::path& path) {
    // Appended piece by piece: g++ 12 at -O2 warns falsely about `"." + name + ".tmp-"`.
    std::string prefix = ".";
    prefix += path.filename().native();
    prefix += ".tmp-";
    return prefix;
}

// Whether the process that made a temporary (named by what follows the prefix) may still be
// writing it. Unnamed writers are from before temporaries named them, so long gone.
bool writerMayBeAlive(std::string_view suffix) {
    pid_t pid = 0;
    const char* end = suffix.data() + suffix.size();
    const auto [parsed, error] = std::from_chars(suffix.data(), end, pid);
    if (error != std::errc() || parsed == suffix.data() || parsed == end || *parsed != '-' ||
        pid <= 0) {
        return false;
    }
    return ProcessFolder::mayBeAlive(pid);
}

// Removes the temporaries of `path` left by writers that died between write and rename (they
// may hold secrets: the keychain's item data). A live writer's temporary is left alone.
void removeStaleTemporaries(const fs::path& path) {
    const std::string prefix = temporaryPrefix(path);
    std::error_code error;
    for (fs::directory_iterator entry(folderOf(path), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix) ||
            writerMayBeAlive(std::string_view(name).substr(prefix.size()))) {
            continue;
        }
        if (::unlink(entry->path().c_str()) != 0 && errno != ENOENT) {
            LOG_ERROR("Cannot remove the stale temporary {}: {}", entry->path().string(),
                      std::strerror(errno));
        }
    }
}

}  // namespace

bool AtomicFile::write(const fs::path& path, const std::string& contents, mode_t mode) {
    const fs::path folder = folderOf(path);
    removeStaleTemporaries(path);
    std::string temporary =
        (folder / (temporaryPrefix(path) + std::to_string(::getpid()) + "-XXXXXX")).string();
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        LOG_ERROR("Cannot write {}: no temporary file beside it: {}", path.string(),
                  std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd.get(), contents) && ::fsync(fd.get()) == 0 &&
                         ::fchmod(fd.get(), mode) == 0 && fd.close() &&
                         ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        LOG_ERROR("Cannot write {}: {}", path.string(), std::strerror(failure));
        return false;
    }
    // The new contents are in place whatever happens here; only their survival of a power cut
    // is in doubt, so this is logged rather than reported as a failed write.
    if (!syncFolder(folder)) {
        LOG_ERROR("Cannot flush the folder of {}: {}", path.string(), std::strerror(errno));
    }
    return true;
}

std::optional<std::string> AtomicFile::read(const fs::path& path) {
    removeStaleTemporaries(path);
    // Non-blocking so that a pipe in the file's place is refused instead of waited on.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    while (true) {
        const ssize_t result = ::read(fd.get(), buffer, sizeof buffer);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (result == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(result));
    }
}
