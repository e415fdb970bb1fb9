/*
 * Translates host failures into Windows error codes and gives each code the Russian system text
 * the programs showed. RaiseHostError joins the two by throwing EWinError, whose one-argument
 * constructor takes its message from SysErrorMessage.
 */
#include "platform/system/WinError.h"

#include <cerrno>
#include <string>

namespace orv {

// A code without a text of its own falls to the default, which still names the number: 999 gives
// "Неизвестная ошибка (999).".
std::string SysErrorMessage(int code) {
    switch (code) {
    case kErrorSuccess:
        return "Операция успешно завершена.";
    case kErrorInvalidFunction:
        return "Неверная функция.";
    case kErrorFileNotFound:
        return "Не удается найти указанный файл.";
    case kErrorPathNotFound:
        return "Системе не удается найти указанный путь.";
    case kErrorTooManyOpenFiles:
        return "Системе не удается открыть файл.";
    case kErrorAccessDenied:
        return "Отказано в доступе.";
    case kErrorInvalidHandle:
        return "Неверный дескриптор.";
    case kErrorNotEnoughMemory:
        return "Недостаточно памяти для обработки команды.";
    case kErrorInvalidData:
        return "Недопустимые данные.";
    case kErrorInvalidDrive:
        return "Системе не удается найти указанное устройство.";
    case kErrorCurrentDirectory:
        return "Невозможно удалить папку.";
    case kErrorNotSameDevice:
        return "Системе не удается переместить файл на другой диск.";
    case kErrorWriteProtect:
        return "Носитель защищен от записи.";
    case kErrorNotReady:
        return "Устройство не готово.";
    case kErrorSharingViolation:
        return "Процесс не может получить доступ к файлу, так как этот файл занят другим "
               "процессом.";
    case kErrorLockViolation:
        return "Процесс не может получить доступ к файлу, так как часть этого файла заблокирована "
               "другим процессом.";
    // The handle-disk-full (39) and disk-full (112) codes share one text.
    case kErrorHandleDiskFull:
    case kErrorDiskFull:
        return "Недостаточно места на диске.";
    case kErrorNotSupported:
        return "Такой запрос не поддерживается.";
    case kErrorBadNetPath:
        return "Не найден сетевой путь.";
    case kErrorBadNetName:
        return "Не найдено сетевое имя.";
    case kErrorFileExists:
        return "Файл существует.";
    case kErrorCannotMake:
        return "Не удается создать файл или папку.";
    case kErrorAlreadyAssigned:
        return "Имя локального устройства уже используется.";
    case kErrorInvalidParameter:
        return "Параметр задан неверно.";
    case kErrorInvalidName:
        return "Синтаксическая ошибка в имени файла, имени папки или метке тома.";
    case kErrorDirNotEmpty:
        return "Папка не пуста.";
    case kErrorAlreadyExists:
        return "Невозможно создать файл, так как он уже существует.";
    case kErrorBadExeFormat:
        return "Файл не является приложением Win32.";
    case kErrorFilenameExcedRange:
        return "Имя файла или его расширение имеет слишком большую длину.";
    case kErrorDirectory:
        return "Неверно задано имя папки.";
    case kErrorBadDatabase:
        return "Повреждена структура файла конфигурации реестра.";
    case kErrorNotConnected:
        return "Это сетевое подключение не существует.";
    default:
        return "Неизвестная ошибка (" + std::to_string(code) + ").";
    }
}

// Several errno values fold into one Windows code. A non-directory on the way (ENOTDIR) or a
// symlink loop gives path-not-found, EISDIR counts as access denied, and a busy executable or
// device is a sharing violation. Disk and quota exhaustion both give disk-full.
int WinErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return kErrorSuccess;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kErrorAccessDenied;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case EROFS:
        return kErrorWriteProtect;
    case ETXTBSY:
    case EBUSY:
        return kErrorSharingViolation;
    case EEXIST:
        return kErrorAlreadyExists;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case ENAMETOOLONG:
        return kErrorFilenameExcedRange;
    case EXDEV:
        return kErrorNotSameDevice;
    case EINVAL:
        return kErrorInvalidParameter;
    case ENOEXEC:
        return kErrorBadExeFormat;
    case ENOTSUP:
        return kErrorNotSupported;
    case ENOMEDIUM:
        return kErrorNotReady;
    // Any errno not listed, such as EIO, becomes the invalid-function code 1, which
    // SysErrorMessage has a text for.
    default:
        return kErrorInvalidFunction;
    }
}

// Throws in every case, which matches the header's [[noreturn]]; callers may end a failed branch
// with it.
void RaiseHostError(int error) {
    throw EWinError(WinErrorFromErrno(error));
}

} // namespace orv
