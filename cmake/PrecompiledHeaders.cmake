# The standard library headers that most of the code includes, precompiled once per library: they
# are nearly all of a file's compile time. The project's own headers stay out, so a file still has
# to include what it uses of them, and editing one rebuilds only the files that include it.
set(TW_PCH_STD <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar>
    <functional> <iterator> <list> <map> <memory> <mutex> <span> <string> <unordered_map> <utility>
    <vector>)
