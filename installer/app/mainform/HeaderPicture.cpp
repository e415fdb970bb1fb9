#include "installer/app/mainform/HeaderPicture.h"

#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

namespace orv {

THeaderPicture ChooseHeaderPicture(bool hasLanguages, std::string_view currentId,
                                   std::string_view programDir) {
    THeaderPicture picture;
    picture.Resource = hasLanguages && !SameText(currentId, "$00000419")
                           ? std::string(kHeaderEnglish)
                           : std::string(kHeaderRussian);
    const std::string splash = std::string(programDir) + std::string(kSplashFileName);
    if (FileExists(splash)) {
        picture.SplashFile = splash;
        picture.PortalLink = false;
    }
    return picture;
}

} // namespace orv
