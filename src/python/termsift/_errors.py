"""The exceptions and warnings of the termsift package."""

import errno as _errno
import os as _os


class Error(Exception):
    """An error of Termsift, carrying the program's own message."""


class FileError(Error, OSError):
    """An error whose cause is a file that could not be opened, read, created or written.

    Besides the program's message (str(error)) it has the OSError fields: errno, strerror and
    filename (the file's name as os.fsdecode gives it).
    """

    def __init__(self, message, errno, filename):
        OSError.__init__(self, errno, _os.strerror(errno), filename)
        self.message = message

    def __str__(self):
        return self.message

    def __reduce__(self):
        # Sent between processes (Dask workers) whole, message included.
        return (type(self), (self.message, self.errno, self.filename))


class FileNotFound(FileError, FileNotFoundError):
    """A file error because the file does not exist."""


class FilePermission(FileError, PermissionError):
    """A file error because the system does not allow the access."""


class FileIsADirectory(FileError, IsADirectoryError):
    """A file error because the name is that of a directory."""


class PassedOverWarning(UserWarning):
    """Reading passed something over: a listed name that is no file, frequency-list lines
    without a valid count, a file read only in part or not at all (the message says why)."""


class RunWarning(UserWarning):
    """A keyword run told something along the way, such as a confidence level it replaced."""


_BY_ERRNO = {
    _errno.ENOENT: FileNotFound,
    _errno.EACCES: FilePermission,
    _errno.EPERM: FilePermission,
    _errno.EISDIR: FileIsADirectory,
}


def error(message):
    return Error(message)


def file_error(message, errno, file):
    return _BY_ERRNO.get(errno, FileError)(message, errno, _os.fsdecode(file))
