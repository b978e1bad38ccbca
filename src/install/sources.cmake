# Sources of src/install: list them here, tests in ROUTEPIK_TESTS.
