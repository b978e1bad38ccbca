#!/usr/bin/env python3
"""The rooms check on small trees: what it must let through and refuse."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rooms  # noqa: E402

TABLE = """# Layout

| room | what it holds | what it may use |
|------|---------------|-----------------|
| `src/base/` | the bottom | nothing of ours |
| `src/low/` | a room | `src/base/` |
| `src/high/` | a room | `src/low/`, `src/base/` |
| `src/a/` | one of a pair | `src/b/` |
| `src/b/` | the other | `src/a/` |
| `src/host/` | interfaces | `src/base/` |
| `src/testing/` | doubles | anything |
| `src/cmd/` | mains | anything; nothing uses `src/cmd/` |

After the table.
"""


class RoomsTest(unittest.TestCase):
    def tree(self, files):
        """A src/ tree of {path: text}; gives the faults of checking it."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            return rooms.check(TABLE, root)

    def test_edges_the_table_allows_pass(self):
        self.assertEqual(self.tree({
            "base/x.h": "",
            "low/y.h": '#include "base/x.h"\n#include <vector>\n',
            "high/z.cc": '#include "low/y.h"\n#include "base/x.h"\n',
            "high/z_test.cc": '#include "high/z.h"\n#include "testing/t.h"\n',
            "high/z.h": "",
            "testing/t.h": '#include "high/z.h"\n',
            "cmd/main.cc": '#include "high/z.h"\n#include "testing/t.h"\n',
            # An include of a file that is not ours is no edge.
            "low/w.cc": '#include "gtest/gtest.h"\n',
        }), [])

    def test_each_forbidden_edge_is_named(self):
        cases = [
            ({"low/y.cc": '#include "high/z.h"\n', "high/z.h": ""},
             "low/y.cc includes high/z.h: src/low/ may not use src/high/"),
            ({"base/x.cc": '#include "low/y.h"\n', "low/y.h": ""},
             "base/x.cc includes low/y.h: src/base/ may not use src/low/"),
            ({"high/z.cc": '#include "testing/t.h"\n', "testing/t.h": ""},
             "high/z.cc includes testing/t.h: src/high/ may not use "
             "src/testing/"),
            ({"testing/t.cc": '#include "cmd/m.h"\n', "cmd/m.h": ""},
             "testing/t.cc includes cmd/m.h: nothing uses src/cmd/"),
            ({"odd/q.h": ""},
             "odd/q.h: in src/odd/, which the rooms table does not name"),
        ]
        for files, fault in cases:
            with self.subTest(fault=fault):
                self.assertIn(fault, self.tree(files))

    def test_a_cycle_is_refused_even_where_each_edge_is_allowed(self):
        faults = self.tree({
            "a/p.cc": '#include "b/q.h"\n', "b/q.h": "",
            "b/r.cc": '#include "a/s.h"\n', "a/s.h": "",
        })
        self.assertEqual(faults,
                         ["a cycle between rooms: src/a/ -> src/b/ -> src/a/"])

    def test_edges_of_unit_tests_count_toward_no_cycle(self):
        self.assertEqual(self.tree({
            "a/p.cc": '#include "b/q.h"\n', "b/q.h": "",
            "b/q_test.cc": '#include "a/s.h"\n', "a/s.h": "",
        }), [])

    def test_a_header_of_unit_tests_is_theirs_alone(self):
        files = {
            "low/y_test.cc": '#include "low/fixture.h"\n',
            "low/fixture.h": '#include <gtest/gtest.h>\n'
                             '#include "testing/t.h"\n',
            "testing/t.h": "",
        }
        self.assertEqual(self.tree(files), [])
        files["low/y.cc"] = '#include "low/fixture.h"\n'
        self.assertEqual(self.tree(files), [
            "low/y.cc includes low/fixture.h, which only unit tests may "
            "include"])

    def test_only_the_host_and_the_doubles_use_platform_headers(self):
        self.assertEqual(self.tree({
            "host/x.h": "#include <unistd.h>\n",
            "testing/t.cc": "#include <sys/stat.h>\n",
            "low/y.cc": "#include <vector>\n#include <cstdio>\n",
        }), [])
        self.assertEqual(self.tree({
            "low/y_test.cc": "#include <sys/stat.h>\n",
            "high/z.cc": "#include <signal.h>\n",
        }), [
            "high/z.cc includes <signal.h>: only src/host/ and src/testing/ "
            "use the platform's headers",
            "low/y_test.cc includes <sys/stat.h>: only src/host/ and "
            "src/testing/ use the platform's headers",
        ])

    def test_an_unreadable_table_is_an_error(self):
        with self.assertRaises(ValueError):
            rooms.check("no table here\n", ".")


if __name__ == "__main__":
    unittest.main()
