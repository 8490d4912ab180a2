#!/usr/bin/python3
"""scripts/count-on-dask on a cluster of 3 worker processes on the loopback address lists the
fixtures exactly as one local kvtcount-cli run over them does: standard output, standard error,
exit status and output file, byte for byte; a task's refusal ends the run with its message and status.

Usage: test_count_on_dask.py KVTCOUNT_CLI   (exit status 77: skipped, the reason on stderr)
"""

import os
import signal
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DRIVER = os.path.join(ROOT, 'scripts', 'count-on-dask')
FIXTURES = os.path.join(ROOT, 'tests', 'fixtures')
SKIPPED = 77
# No run here takes more than a few seconds; a hung cluster fails the test instead of holding it.
RUN_TIMEOUT = 120

cli = None
cluster_address = None


def run(command, cwd, standard_input=b''):
    """Runs a command in a session of its own, killed whole (workers too) when it hangs:
    (stdout, stderr, exit status)."""
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        out, err = process.communicate(standard_input, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        raise AssertionError('timed out: %s\n%s' % (command, err.decode(errors='replace')))
    return out, err.decode('utf-8', 'replace'), process.returncode


class CountOnDask(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        work = tempfile.TemporaryDirectory(prefix='kvtcount-dask-test-')
        self.addCleanup(work.cleanup)
        self.work = work.name

    def compare(self, options, inputs, output=None, cluster=None, standard_input=b'',
                driver_options=()):
        """The driver's run (with its own options too) against one local run: stdout, stderr,
        status and the output file."""
        results = []
        for name, command in (('local', [cli]),
                              ('dask', [DRIVER, '--cli', cli] + (cluster or
                                                                 ['--scheduler',
                                                                  cluster_address])
                               + list(driver_options))):
            written = os.path.join(self.work, name + '.out') if output else None
            out, err, status = run(command + options + (['-o', written] if written else [])
                                   + inputs, cwd=ROOT, standard_input=standard_input)
            data = None
            if written and os.path.exists(written):
                with open(written, 'rb') as file:
                    data = file.read()
            results.append((out, status, data, err))
        (local_out, local_status, local_file, local_err), (out, status, data, err) = results
        self.assertEqual(status, local_status, err)
        self.assertEqual(out, local_out, err)
        # The counters and the messages of the reading, in the order one run gives them.
        self.assertEqual(err, local_err)
        self.assertEqual(data, local_file, err)
        if output:
            self.assertTrue(data, 'no output file written')
        else:
            self.assertTrue(out, 'nothing listed')
        return err

    def test_same_listing_as_one_local_run(self):
        cases = [
            # (options, inputs, with -o, the driver's options)
            ([], ['tests/fixtures'], False, []),
            ([], ['tests/fixtures'], True, []),
            (['--order', 'alphabetical'], ['tests/fixtures'], False, []),
            (['--format', 'tsv', '--set', 'CaseSignificant=1'], ['tests/fixtures'], True, []),
            # Files named one by one, a folder among them.
            ([], ['tests/fixtures/id_pr01.html', 'tests/fixtures/encodings',
                  'tests/fixtures/orchard.php'], False, []),
            # 20 parts, merged in a tree on the workers (20, 5, then 2 parts listed here).
            (['--top', '40'], ['tests/fixtures'], True, ['--tasks', '20']),
            # One file to a worker (the largest alone), that one unreadable: skipped as in one
            # run (status 4), not a refusal of the run.
            ([], ['tests/fixtures/orchard.php', 'tests/fixtures/documents/encrypted.pdf',
                  'tests/fixtures/orchard_cdata.xml'], True, []),
        ]
        for options, inputs, output, driver_options in cases:
            with self.subTest(options=options, inputs=inputs, output=output,
                              driver_options=driver_options):
                self.compare(options, inputs, output, driver_options=driver_options)

    def test_standard_input_among_the_inputs(self):
        with open(os.path.join(FIXTURES, 'pt_apa_cp1252.txt'), 'rb') as file:
            text = file.read()
        self.compare([], ['tests/fixtures/encodings', '-'], standard_input=text)

    def test_cluster_started_by_the_driver(self):
        self.compare(['--percent'], ['tests/fixtures'], False, cluster=['--workers', '3'])

    def test_a_refusal_of_the_tasks_ends_the_run(self):
        missing = os.path.join(self.work, 'missing-common-words.txt')
        _, err, status = run([DRIVER, '--cli', cli, '--scheduler', cluster_address,
                              '--common-words', missing, 'tests/fixtures'], cwd=ROOT)
        _, local_err, local_status = run([cli, '--common-words', missing, 'tests/fixtures'],
                                         cwd=ROOT)
        self.assertNotEqual(status, 0)
        self.assertEqual(status, local_status)
        self.assertIn(missing, err)

    def test_the_output_is_never_an_input(self):
        for output in ('tests/fixtures/orchard.php', './tests/fixtures/orchard.php'):
            with self.subTest(output=output):
                with open(os.path.join(FIXTURES, 'orchard.php'), 'rb') as file:
                    before = file.read()
                _, err, status = run([DRIVER, '--cli', cli, '--scheduler', cluster_address,
                                      '-o', output, 'tests/fixtures'], cwd=ROOT)
                self.assertEqual(status, 1, err)
                self.assertIn('cannot be the same as the input', err)
                with open(os.path.join(FIXTURES, 'orchard.php'), 'rb') as file:
                    self.assertEqual(file.read(), before)

    def test_usage_errors(self):
        for arguments in (['--workers', '0', 'x'], ['--frobnicate', 'x'], ['--top'], []):
            with self.subTest(arguments=arguments):
                _, err, status = run([DRIVER, '--cli', cli] + arguments, cwd=ROOT)
                self.assertEqual(status, 2, err)
                self.assertIn("Try 'count-on-dask --help'", err)


def main():
    global cli, cluster_address
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = os.path.abspath(sys.argv[1])
    try:
        import logging

        from distributed import LocalCluster
    except ImportError:
        print('skipped: python3-distributed is not installed (scripts/install-deps installs it)',
              file=sys.stderr)
        sys.exit(SKIPPED)
    usage = subprocess.run([cli, '--help'], stdout=subprocess.PIPE).stdout
    if b'--merge' not in usage:
        print('skipped: this kvtcount-cli has no --map and --merge', file=sys.stderr)
        sys.exit(SKIPPED)
    # Every server of the cluster, the web ones too, on the loopback address only.
    with LocalCluster(n_workers=3, threads_per_worker=1, processes=True, host='127.0.0.1',
                      dashboard_address='127.0.0.1:0', worker_dashboard_address='127.0.0.1:0',
                      silence_logs=logging.ERROR) as cluster:
        cluster_address = cluster.scheduler_address
        result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
