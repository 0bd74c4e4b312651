/*
 * Writes and reads whole files through POSIX calls and reports failure as text, with "" for
 * success. write() fills and flushes a temporary file, renames it over the target, then flushes
 * the folder; this order keeps the target's old content until the new bytes are on disk. read()
 * checks type and size before it allocates the buffer.
 */
#include "engine/serial/nrbf/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace sky {

namespace {

// Reads errno, so it has to be called before close(), unlink() or another system call can
// overwrite the cause.
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// write() may take only part of the data or be interrupted by a signal, so the loop resumes at
// done. A result of 0 counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = path.parent_path();
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path;
        // The temporary file sits beside the target because a rename cannot cross file systems.
        // Process id and counter keep parallel writers apart, as in "a.dat.tmp.4711.0".
        temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        // O_EXCL refuses a name that already exists, for instance a leftover file, and the next
        // attempt then uses the next counter value.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return systemError("cannot create", temp);
    }
    if (fd < 0) return systemError("cannot create", temp);

    std::string error;
    if (!writeAll(fd, bytes))
        error = systemError("cannot write", temp);
    else if (::fsync(fd) != 0)
        error = systemError("cannot flush", temp);
    // The descriptor is closed even after a failed write, but the first error is the one reported.
    if (::close(fd) != 0 && error.empty()) error = systemError("cannot close", temp);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        error = systemError("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    syncFolder(folder);
    return "";
}

std::string AtomicFile::read(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                             size_t maxBytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return systemError("cannot open", path);
    struct stat info {};
    std::string error;
    if (::fstat(fd, &info) != 0) {
        error = systemError("cannot inspect", path);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file: " + path.string();
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(info.st_size) + " bytes, more than the limit of " +
                std::to_string(maxBytes);
    } else {
        // Sized only after the limit check, so an oversized file costs no memory; a file of
        // exactly maxBytes is accepted.
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = systemError("cannot read", path);
                break;
            }
            if (n == 0) break;  // the file shrank under us
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(fd);
    // A read that fails midway hands back no partial data.
    if (!error.empty()) bytes.clear();
    return error;
}

}  // namespace sky
