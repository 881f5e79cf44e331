#pragma once

#include <cstddef>
#include <sys/types.h>

// Thin wrappers over the system calls the index reads with: each retries on EINTR and reads whole
// counts, so a short answer always means end of file or an error.
namespace quind::sys {

int Open(const char* path, int flags);
void Close(int fd);
// Reads up to COUNT bytes at OFFSET; returns the bytes read (less only at end of file) or -1.
ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset);
// File size, or -1.
off_t FileSize(int fd);

} // namespace quind::sys
