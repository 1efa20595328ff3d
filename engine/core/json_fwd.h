#pragma once
// The JSON type and the field-reading context, declared only: for headers that name them in
// signatures. Reading fields needs engine/core/json_fields.h; looking inside a value needs the
// whole library, <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
struct FieldContext;

}  // namespace engine
