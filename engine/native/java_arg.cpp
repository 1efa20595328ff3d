/*
 * Builds the JNI type codes, signatures and class names that the bridge uses to find Java methods.
 */
#include "engine/native/java_arg.h"

#include <algorithm>

namespace engine {

std::string_view JavaArg::typeCode() const {
    // Indexed by the variant's alternative, so the order must match JavaArg::Value.
    static constexpr std::string_view codes[] = {"I", "Z", "F", "Ljava/lang/String;"};
    return codes[value_.index()];
}

std::string_view JniTypeCode(JavaType t) {
    // Follows JavaType, which puts Void first: Int is 1 here but 0 in typeCode's table.
    static constexpr std::string_view codes[] = {"V", "I", "Z", "F", "Ljava/lang/String;"};
    return codes[int(t)];
}

std::string JniSignature(const std::vector<JavaArg>& args, JavaType result) {
    std::string sig = "(";
    for (const JavaArg& a : args) sig += a.typeCode();
    sig += ")";
    sig += JniTypeCode(result);
    return sig;
}

std::string JniClassName(std::string_view className) {
    std::string out(className);
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

}  // namespace engine
