# Sources of src/app: list them here, tests in ROUTEPIK_TESTS.
