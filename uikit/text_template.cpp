/*
 * Expands the variables in one pass from left to right, copying other text through. Inserted
 * values and defaults are not scanned again, so braces in a value show as they are.
 */
#include "uikit/text_template.h"

namespace uikit {

std::string ApplyTemplate(std::string_view text, const std::map<std::string, std::string>& vars) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        size_t close = text.find('}', i + 1);
        size_t reopen = text.find('{', i + 1);
        // In "{a{b}" the first brace is plain text and {b} is the variable.
        if (close == std::string_view::npos ||
            (reopen != std::string_view::npos && reopen < close)) {
            out += ch;  // not a variable
            ++i;
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        // Only the first '=' splits, so "{n=a=b}" has the default "a=b".
        size_t eq = body.find('=');
        std::string name(body.substr(0, eq));
        std::string_view def =
            eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
        if (name.empty()) {
            out.append(text.substr(i, close - i + 1));
        } else {
            // A variable set to an empty string still wins over the default.
            auto it = vars.find(name);
            out.append(it != vars.end() ? std::string_view(it->second) : def);
        }
        i = close + 1;
    }
    return out;
}

}  // namespace uikit
