/*
 * Translates host errno values into the Windows codes of winerr and gives the Russian message text
 * for a code, so host failures read like Windows ones.
 */
#include "platform/WinErrors.h"

#include <cerrno>

namespace orv {

// Several errno values share one code; for example, EACCES, EPERM, EROFS and EISDIR all give
// AccessDenied.
std::uint32_t WinErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
    case 0:
        return winerr::Success;
    case ENOENT:
        return winerr::FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return winerr::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return winerr::AccessDenied;
    case EBADF:
        return winerr::InvalidHandle;
    case ENOMEM:
        return winerr::NotEnoughMemory;
    case ETXTBSY:
    case EBUSY:
    // A lock held elsewhere, or a busy file, is reported as a sharing violation.
    case EWOULDBLOCK:
        return winerr::SharingViolation;
    case EINVAL:
    case E2BIG:
        return winerr::InvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return winerr::DiskFull;
    case EEXIST:
    // A non-empty directory is reported like an existing file.
    case ENOTEMPTY:
        return winerr::AlreadyExists;
    case ENOEXEC:
        return winerr::BadExeFormat;
    case ENAMETOOLONG:
        return winerr::FilenameTooLong;
    case ETIMEDOUT:
        return winerr::WaitTimeout;
    case ENOSYS:
    case EOPNOTSUPP:
        return winerr::NotSupported;
    case ECANCELED:
        return winerr::Cancelled;
    // Any errno not listed, including unknown ones, becomes the generic device I/O error.
    default:
        return winerr::IoDevice;
    }
}

// Every constant in winerr has its own text here; any other code falls to the default.
std::string WinErrorText(std::uint32_t code) {
    switch (code) {
    case winerr::Success:
        return "Операция успешно завершена.";
    case winerr::FileNotFound:
        return "Не удается найти указанный файл.";
    case winerr::PathNotFound:
        return "Системе не удается найти указанный путь.";
    case winerr::AccessDenied:
        return "Отказано в доступе.";
    case winerr::InvalidHandle:
        return "Неверный дескриптор.";
    case winerr::NotEnoughMemory:
        return "Недостаточно памяти для обработки команды.";
    case winerr::SharingViolation:
        return "Процесс не может получить доступ к файлу, так как этот файл занят другим "
               "процессом.";
    case winerr::NotSupported:
        return "Такой запрос не поддерживается.";
    case winerr::InvalidParameter:
        return "Параметр задан неверно.";
    case winerr::DiskFull:
        return "Недостаточно места на диске.";
    case winerr::AlreadyExists:
        return "Невозможно создать файл, так как он уже существует.";
    case winerr::BadExeFormat:
        return "%1 не является приложением Win32.";
    case winerr::FilenameTooLong:
        return "Имя файла или его расширение имеет неверную длину.";
    case winerr::WaitTimeout:
        return "Время ожидания операции истекло.";
    case winerr::IoDevice:
        return "Запрос не был выполнен из-за ошибки ввода/вывода на устройстве.";
    case winerr::Cancelled:
        return "Операция была отменена пользователем.";
    case winerr::PrivilegeNotHeld:
        return "Клиент не обладает требуемыми правами.";
    default:
        // The code is shown in decimal; for example, 4000 gives "Неизвестная ошибка (4000)."
        return "Неизвестная ошибка (" + std::to_string(code) + ").";
    }
}

} // namespace orv
