# Sources of src/openwith: list them here, tests in ROUTEPIK_TESTS.
