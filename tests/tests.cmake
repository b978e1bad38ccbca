# Black-box tests (bash scripts given the build directory).
