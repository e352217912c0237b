/*
 * Turns errno values from file and printer-port calls into the failure codes that the error
 * dialogs know; each function maps any error it does not list to a general device error.
 */
#include "platform/failure_codes.h"

#include <cerrno>

#include "records/failure.h"

int FileFailureCode(int error) {
  using namespace failure_code;
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENODEV:
    case ENXIO: return kDeviceUnavailable;
    default: return kDeviceIoError;
  }
}

int PrinterFailureCode(int error) {
  using namespace failure_code;
  switch (error) {
    // On the printer port, ENOSPC reads as out of paper rather than disk full.
    case ENOSPC: return kOutOfPaper;
    case EIO: return kDeviceFault;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY: return kDeviceUnavailable;
    case ETIMEDOUT:
    case EAGAIN: return kDeviceTimeout;
    default: return kDeviceFault;
  }
}
