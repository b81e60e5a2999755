#pragma once

namespace qv {

// Kind of change applied to one row; the order matches the messages of the dictionary.
enum class UpdateKind { Modify = 0, Insert = 1, Delete = 2 };

} // namespace qv
