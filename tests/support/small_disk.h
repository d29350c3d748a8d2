#pragma once
// A small file system of the test's own, to meet a really full disk or a
// really read-only folder: a tmpfs of a given size mounted on a folder (whose
// files it hides meanwhile) and unmounted at the end. Mounting needs root (CI
// runs as root); elsewhere mounted() is false and the test skips with the
// reason. Header only.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace vz::test {

class SmallDisk {
public:
    SmallDisk(std::filesystem::path at, std::uint64_t bytes) : path_(std::move(at))
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }
    const std::filesystem::path& path() const { return path_; }

    std::uint64_t available() const
    {
        struct statvfs info {};
        ::statvfs(path().c_str(), &info);
        return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    }
    // Fills the disk with a file until `room` bytes are left (a multiple of
    // its block size, 4,096 bytes).
    void leaveFree(std::uint64_t room)
    {
        std::ofstream fill(path() / "enchimento", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        for (std::uint64_t left = available(); left > room; left -= block.size())
            fill.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // The whole file system becomes read-only.
    bool makeReadOnly()
    {
        return ::mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace vz::test
