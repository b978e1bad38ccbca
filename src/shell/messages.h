// The messages of the interpreter, as DOS users know them.
#ifndef ROUTEPIK_SHELL_MESSAGES_H_
#define ROUTEPIK_SHELL_MESSAGES_H_

namespace routepik {

inline constexpr char kBadCommandMessage[] = "Bad command or file name";
inline constexpr char kUnableToCreateMessage[] = "Unable to create directory";
inline constexpr char kInvalidDirectoryMessage[] = "Invalid directory";
inline constexpr char kInvalidDriveMessage[] = "Invalid drive specification";
inline constexpr char kDeleteAllWarning[] =
    "All files in directory will be deleted!";
inline constexpr char kAreYouSureQuestion[] = "Are you sure (Y/N)?";
inline constexpr char kEveryFilePattern[] = "*.*";
inline constexpr char kFileNotFoundMessage[] = "File not found";
inline constexpr char kPathNotFoundMessage[] = "Path not found";
inline constexpr char kAccessDeniedMessage[] = "Access denied";
inline constexpr char kOntoItselfMessage[] =
    "File cannot be copied onto itself";
inline constexpr char kParameterMissingMessage[] = "Required parameter missing";
inline constexpr char kTooManyParametersMessage[] = "Too many parameters";
inline constexpr char kFileCreationErrorMessage[] = "File creation error";
inline constexpr char kInsufficientMemoryMessage[] = "Insufficient memory";
inline constexpr char kInsufficientDiskMessage[] = "Insufficient disk space";
inline constexpr char kBatchFileMissingMessage[] = "Batch file missing";
// Around the DOS path of a clicked file that no longer is the one clicked.
inline constexpr char kClickedFileChangedPrefix[] = "File ";
inline constexpr char kClickedFileChangedSuffix[] =
    " changed while the menu was shown; open it again";
// Around a redirection, as written, that leads onto the clicked file.
inline constexpr char kOntoClickedFilePrefix[] = "Redirection ";
inline constexpr char kOntoClickedFileSuffix[] =
    " leads onto the file being opened: nothing started";

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_MESSAGES_H_
