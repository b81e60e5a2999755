#pragma once

namespace qv {

// The start of both desktop programs; they differ only in the optimiser they link.
int programMain(int argc, char** argv, const char* backendName);

} // namespace qv
