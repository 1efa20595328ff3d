#pragma once
// The JSON type and the field-reading context, declared only: for headers that name them in
// signatures. Reading fields needs engine/core/json_fields.h, which holds the whole library.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
struct FieldContext;

}  // namespace engine
