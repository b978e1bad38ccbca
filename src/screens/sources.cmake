# Sources of src/screens: list them here, tests in ROUTEPIK_TESTS.
