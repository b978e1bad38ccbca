# Sources of src/console: list them here, tests in ROUTEPIK_TESTS.
