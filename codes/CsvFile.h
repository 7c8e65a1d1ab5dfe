#pragma once
// The CSV file of a code list.
//
// Bytes, in file order: the header line "Kody EAN" in double quotes, then one
// line per list row: a double quote, the row's entry without its spaces, a
// double quote. Every line ends with CR LF, the last one too; nothing else
// (no separator, no escaping, no byte-order mark).
//
// Saving never leaves a half-written file behind: where the folder can take a
// new file, the content goes to a new file in the target's folder, is flushed
// to the disk, and only then takes the target's name; a failure at any point
// removes that file and leaves an existing file exactly as it was. An
// existing file in a folder that cannot be written is written in place
// instead: the room for the new content is reserved on the disk before the
// first byte changes (no room, no save, the file untouched), and a write that
// fails all the same puts the old content and length back.
#include <functional>
#include <string>

// The entry of a list row, row 1 to rowCount - 1.
using CodeListEntryOfRow = std::function<const std::string&(int row)>;

// Writes rows 1 to rowCount - 1 (a list of rowCount - 1 entries; a rowCount
// of 1 or less writes the header alone) to the file at path, creating it or
// replacing it. Returns false, and changes nothing on the disk, when:
// - the path names no regular file or a missing one in a folder that does
//   not exist;
// - the file exists and cannot be written, or carries no write permission for
//   anyone (a file marked read-only is kept even for the superuser, who would
//   otherwise pass over the permission bits);
// - the file does not exist and its folder cannot be written (the same rule).
// Returns false after any failed write, flush to the disk, close or rename,
// with an existing file as it was; for one written in place also when the
// room for the new content cannot be reserved, or its old content cannot be
// read to be kept (there is nothing to put back otherwise).
// A replaced file keeps its permission bits and, where the process may set
// them, its owner and group; a new file gets the usual 0666 less the umask.
// An exception thrown by entryOfRow passes through, with the same outcome as
// a failed write.
// A symbolic link chosen as the target stays a link: the file it leads to
// (through every further link) is the one written, in that file's own folder.
bool SaveCodeListCsv(const std::string& path, int rowCount, const CodeListEntryOfRow& entryOfRow);
