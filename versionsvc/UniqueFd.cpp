// Closing of owned descriptors; close() is not retried on EINTR because Linux frees the descriptor anyway.
#include "versionsvc/UniqueFd.h"

#include <unistd.h>

namespace moorwake::versionsvc {

void UniqueFd::Reset(int newFd) {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = newFd;
}

} // namespace moorwake::versionsvc
