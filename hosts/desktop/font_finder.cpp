// The box's font: a fixed file where Debian installs it, or what fontconfig
// finds, so that the box needs no X core fonts.
#include "hosts/desktop/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

const char debian_box_font[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

static int is_readable(const char *path) {
    return access(path, R_OK) == 0;
}

// The file of fontconfig's best match for DejaVu Sans, or "" when there is no
// font at all.
static std::string fontconfig_match() {
    if (!FcInit()) {
        return "";
    }
    std::string path;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("DejaVu Sans:style=Book"));
    if (pattern != NULL) {
        FcConfigSubstitute(NULL, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(NULL, pattern, &result);
        FcChar8 *file = NULL;
        if (match != NULL && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            is_readable(reinterpret_cast<const char *>(file))) {
            path = reinterpret_cast<const char *>(file);
        }
        if (match != NULL) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return path;
}

std::string find_box_font(const char *override_path, std::string *problem) {
    if (override_path != NULL) {
        if (!is_readable(override_path)) {
            *problem = std::string("the font file ") + override_path +
                       " named by ZEPHYRQUILL_BOX_FONT cannot be read";
            return "";
        }
        return override_path;
    }
    if (is_readable(debian_box_font)) {
        return debian_box_font;
    }
    std::string path = fontconfig_match();
    if (path.empty()) {
        *problem = std::string("no font found: neither ") + debian_box_font +
                   " (Debian package fonts-dejavu-core) nor any font fontconfig knows";
    }
    return path;
}
