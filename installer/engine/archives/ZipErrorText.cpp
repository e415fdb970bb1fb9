/*
 * Turns a libzip error code into a Russian message. Damage, unsupported-feature, missing-member
 * and memory codes get fixed texts; the three encryption codes share one text and both
 * decompression codes share another. Any other code falls back to libzip's own description, with
 * the system error attached when it is nonzero.
 */
#include "installer/engine/archives/ZipErrorText.h"

#include <zip.h>

namespace orv {

std::string ZipErrorText(int zipError, int systemError) {
    switch (zipError) {
    case ZIP_ER_CRC:
        return "неверная контрольная сумма распакованных данных";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return "сжатые данные повреждены";
    case ZIP_ER_EOF:
        return "архив обрезан";
    case ZIP_ER_NOZIP:
        return "это не архив ZIP";
    case ZIP_ER_INCONS:
        return "записи архива противоречат друг другу";
    case ZIP_ER_MULTIDISK:
        return "многотомные архивы ZIP не поддерживаются";
    case ZIP_ER_COMPNOTSUPP:
        return "метод сжатия не поддерживается";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "зашифрованные файлы не поддерживаются";
    case ZIP_ER_NOENT:
        return "файла нет в архиве";
    case ZIP_ER_MEMORY:
        return "недостаточно памяти";
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, zipError);
    if (systemError != 0)
        error.sys_err = systemError;
    // The text is copied into the std::string before zip_error_fini releases the error's
    // resources, which include the buffer zip_error_strerror returned.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace orv
