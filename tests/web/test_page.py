#!/usr/bin/env python3
"""The one-file page in headless Chromium with the network switched off,
driven by key presses and clicks: yes–no cases, every design and rating
tables held against varnelle-cli, entries the library refuses, the address and the settings, every export read
back, axe-core's WCAG 2.1 A and AA rules, a 320-pixel window, a keyboard-only
path, the printed page, and no request but the page itself.
  test_page.py --page build/web/varnelle.html --cli build/cli/varnelle-cli
               [--screenshots DIR] [--docs DIR] [--part views|numbers]
"""

import argparse
import json
import math
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

HERE = pathlib.Path(__file__).resolve().parent
ARGUMENTS = None

# The keys of varnelle-cli's JSON that are no measure of the table.
NOT_MEASURES = {"input", "correction", "confidence", "interval", "raw_hit_rate", "raw_false_alarm_rate", "hit_rate",
                "false_alarm_rate", "base_rate", "per_1000", "notes"}


def measure_keys(data):
    """The measures' keys in varnelle-cli's JSON, in its order, which is the
    order of the catalogue and so of the table's rows."""
    return [key for key in data if key not in NOT_MEASURES and not key.endswith(("_se", "_ci"))]


# Each case: the page's entries as typed, and the same case for varnelle-cli.
# Zero cells under every correction, both interval methods, several levels,
# percents, rates with and without their trials, clinical base rates.
CASES = [
    ({"hits": "45", "misses": "5", "falseAlarms": "10", "correctRejections": "40"}, {}, []),
    ({"hits": "20", "misses": "0", "falseAlarms": "5", "correctRejections": "15"}, {}, []),
    ({"hits": "20", "misses": "0", "falseAlarms": "5", "correctRejections": "15"}, {"correction": "loglinear"},
     ["--correction", "loglinear"]),
    ({"hits": "20", "misses": "0", "falseAlarms": "5", "correctRejections": "15"},
     {"correction": "half", "interval": "exact"}, ["--correction", "half", "--interval", "exact"]),
    ({"hits": "0", "misses": "12", "falseAlarms": "0", "correctRejections": "30", "confidence": "0.99"},
     {"correction": "half"}, ["--correction", "half", "--confidence", "0.99"]),
    ({"hits": "10", "misses": "0", "falseAlarms": "0", "correctRejections": "10", "confidence": "90 %",
      "baseRate": "0.5"}, {"correction": "loglinear"},
     ["--correction", "loglinear", "--confidence", "0.9", "--base-rate", "0.5"]),
    ({"hits": "45", "misses": "5", "falseAlarms": "10", "correctRejections": "40", "baseRate": "0.01",
      "confidence": "0.8"}, {"interval": "exact"}, ["--interval", "exact", "--confidence", "0.8", "--base-rate", "0.01"]),
    ({"hitRate": "0.8", "falseAlarmRate": "0.1", "signalTrials": "50", "noiseTrials": "60", "baseRate": "0.2",
      "confidence": "0.99"}, {"kind": "rates", "correction": "loglinear"},
     ["--correction", "loglinear", "--confidence", "0.99", "--base-rate", "0.2"]),
    ({"hitRate": "0.95", "falseAlarmRate": "0.3"}, {"kind": "rates"}, []),
    ({"hitRate": "1", "falseAlarmRate": "0", "signalTrials": "40", "noiseTrials": "40", "baseRate": "32 %"},
     {"kind": "rates", "correction": "half"}, ["--correction", "half", "--base-rate", "0.32"]),
    ({"hits": "1234", "misses": "56", "falseAlarms": "78", "correctRejections": "9012", "baseRate": "0.001"},
     {"interval": "exact"}, ["--interval", "exact", "--base-rate", "0.001"]),
]

CLI_NAMES = {"hits": "--hits", "misses": "--misses", "falseAlarms": "--false-alarms",
             "correctRejections": "--correct-rejections", "hitRate": "--hit-rate",
             "falseAlarmRate": "--false-alarm-rate", "signalTrials": "--signal-trials",
             "noiseTrials": "--noise-trials"}
BATCH_NAMES = {"hits": "hits", "misses": "misses", "falseAlarms": "false_alarms",
               "correctRejections": "correct_rejections", "hitRate": "hit_rate", "falseAlarmRate": "false_alarm_rate",
               "signalTrials": "signal_trials", "noiseTrials": "noise_trials"}
TEXT_ENTRIES = ["hits", "misses", "falseAlarms", "correctRejections", "hitRate", "falseAlarmRate", "signalTrials",
                "noiseTrials", "baseRate", "confidence"]


# Design cases: the design, its entries as typed, the correction and level,
# and the same case for `varnelle-cli design`. Every design, m-AFC's m, both
# same–different models, a percent without trials, a proportion correct of
# 1 under each correction, a result below chance.
DESIGN_CASES = [
    ("2afc", {"correct": "40", "trials": "50"}, "none", "0.95", ["--correct", "40", "--trials", "50"]),
    ("mafc", {"alternatives": "4", "correct": "30", "trials": "50"}, "loglinear", "0.9",
     ["--alternatives", "4", "--correct", "30", "--trials", "50"]),
    ("triangle", {"correct": "40 %"}, "none", "0.95", ["--proportion-correct", "0.4"]),
    ("duo-trio", {"correct": "50", "trials": "50"}, "half", "0.99", ["--correct", "50", "--trials", "50"]),
    ("tetrad", {"correct": "15", "trials": "60"}, "none", "0.95", ["--correct", "15", "--trials", "60"]),
    ("abx", {"correct": "35", "trials": "50"}, "loglinear", "95 %", ["--correct", "35", "--trials", "50"]),
    ("same-different", {"model": "independent", "designHits": "30", "designMisses": "10", "designFalseAlarms": "12",
                        "designCorrectRejections": "28"}, "none", "0.95",
     ["--model", "independent", "--hits", "30", "--misses", "10", "--false-alarms", "12",
      "--correct-rejections", "28"]),
    ("same-different", {"model": "differencing", "designHits": "40", "designMisses": "0", "designFalseAlarms": "5",
                        "designCorrectRejections": "35"}, "loglinear", "0.95",
     ["--model", "differencing", "--hits", "40", "--misses", "0", "--false-alarms", "5",
      "--correct-rejections", "35"]),
]
DESIGN_ENTRIES = ["alternatives", "correct", "trials", "designHits", "designMisses", "designFalseAlarms",
                  "designCorrectRejections"]
# What a design of the list without a case of its own above is given: each
# entry it shows, and the same for varnelle-cli.
PLAIN_DESIGN_ENTRIES = {"alternatives": ("4", "--alternatives"), "correct": ("30", "--correct"),
                        "trials": ("40", "--trials"), "designHits": ("30", "--hits"),
                        "designMisses": ("10", "--misses"), "designFalseAlarms": ("12", "--false-alarms"),
                        "designCorrectRejections": ("28", "--correct-rejections")}


def table_number(value):
    """A number as the page's tables write it: four places and a true minus."""
    if value is None:
        return "—"
    if math.isinf(value):
        return "∞" if value > 0 else "−∞"
    text = f"{value:.4f}"
    if text.startswith("-") and set(text[1:]) <= set("0."):
        text = text[1:]
    return text.replace("-", "−")


def close(a, b):
    """The page's number and the desktop's: the same, or as near as the
    arithmetic test allows (WebAssembly's arithmetic is not the desktop's)."""
    if a == b:
        return True
    if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
        return abs(a - b) <= 1e-12 * abs(b) or abs(a - b) <= 1e-14
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(close(a[k], b[k]) for k in a)
    return False


def cli(*arguments, stdin=None):
    done = subprocess.run([str(ARGUMENTS.cli), *arguments], input=stdin, capture_output=True, check=False)
    return done.stdout


class PageTest(unittest.TestCase):
    """One browser for every test, in the order of their names."""

    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="varnelle-page-"))
        cls.downloads = cls.folder / "downloads"
        cls.downloads.mkdir()
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     f"--user-data-dir={cls.folder / 'profile'}", "--window-size=1280,1000",
                     "--lang=en-GB"):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        options.add_experimental_option("prefs", {"download.default_directory": str(cls.downloads),
                                                  "download.prompt_for_download": False})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.driver.execute_cdp_cmd("Network.enable", {})
        cls.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})
        cls.url = ARGUMENTS.page.resolve().as_uri()
        cls.requests = []
        cls.open_page()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def open_page(cls, address=""):
        cls.driver.get("about:blank")
        cls.driver.get(cls.url + address)
        WebDriverWait(cls.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
        cls.collect_requests()

    @classmethod
    def collect_requests(cls):
        """Every request the page's documents made: [url, the document that made it]."""
        for entry in cls.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                cls.requests.append((params["request"]["url"], params.get("documentURL", "")))

    # --- driving the page ----------------------------------------------------

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def type_into(self, element_id, text):
        box = self.element(element_id)
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.BACKSPACE)
        if text:
            box.send_keys(text)

    def choose(self, element_id, value):
        """A choice made as a person makes it: the list focused and the option's name typed."""
        box = self.element(element_id)
        if box.get_attribute("value") == value:
            return
        text = self.driver.execute_script(
            "return [...arguments[0].options].find(o => o.value === arguments[1]).text;", box, value)
        box.send_keys(text)
        self.assertEqual(box.get_attribute("value"), value)

    def enter_case(self, entries, choices):
        self.choose("kind", choices.get("kind", "counts"))
        for key in TEXT_ENTRIES:
            if self.element(key).is_displayed():
                self.type_into(key, entries.get(key, "0.95" if key == "confidence" else ""))
        self.choose("correction", choices.get("correction", "none"))
        self.choose("interval", choices.get("interval", "wilson"))

    def results_table(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#results-table tbody tr')]"
            ".map(row => [...row.cells].map(cell => cell.textContent));")

    def rates_table(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#rates-table tbody tr')]"
            ".map(row => [...row.cells].map(cell => cell.textContent));")

    def text_of(self, element_id):
        return self.driver.execute_script(f"return document.getElementById('{element_id}').textContent;")

    def download(self, button_id, name):
        target = self.downloads / name
        if target.exists():
            target.unlink()
        self.element(button_id).click()
        deadline = time.time() + 10
        while time.time() < deadline:
            if target.exists() and not (self.downloads / (name + ".crdownload")).exists() and target.stat().st_size:
                time.sleep(0.1)
                return target.read_bytes()
            time.sleep(0.05)
        self.fail(f"{name} was not saved")

    def axe(self, context):
        source = (HERE / "axe.min.js").read_text(encoding="utf-8")
        self.driver.execute_script(source)
        result = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})"
            ".then(r => done(r.violations.map(v => v.id + ': ' + v.help + ' at ' +"
            " v.nodes.map(n => n.target.join(' ')).join(', '))), e => done(['axe failed: ' + e]));")
        self.assertEqual(result, [], f"axe-core, {context}")

    def check_against_cli(self, entries, choices, options):
        arguments = []
        for key, name in CLI_NAMES.items():
            if entries.get(key):
                arguments += [name, entries[key]]
        expected = cli(*arguments, *options, "--json")
        saved = self.download("export-json", "varnelle-results.json")
        # Byte for byte where every number agrees; else each number within the arithmetic test's bounds.
        if saved != expected:
            self.assertTrue(close(json.loads(saved), json.loads(expected)), f"the JSON export of {entries}")
            self.assertEqual(list(json.loads(saved)), list(json.loads(expected)))
        data = json.loads(expected)

        table = self.results_table()
        keys = measure_keys(data)
        self.assertEqual(len(table), len(keys))
        named = dict(zip((row[0] for row in table), keys))
        for name, key in (("d′", "d_prime"), ("Youden's J", "youden_j"), ("PPV", "ppv"), ("NPV", "npv")):
            self.assertEqual(named.get(name), key)
        for (name, value, interval, se), key in zip(table, keys):
            # JSON writes an infinite value as null, as it does an absent one.
            self.assertIn(value, ("—", "∞", "−∞") if data[key] is None else (table_number(data[key]),),
                          f"{name} of {entries}")
            ends = data.get(key + "_ci")
            if ends is None:
                self.assertEqual(interval, "—", f"{name}'s interval of {entries}")
            else:
                low = table_number(ends[0]) if ends[0] is not None else "−∞"
                high = table_number(ends[1]) if ends[1] is not None else "∞"
                self.assertEqual(interval, f"{low} to {high}", f"{name}'s interval of {entries}")
            if key + "_se" in data and data[key + "_se"] is not None:
                self.assertEqual(se, table_number(data[key + "_se"]), f"{name}'s standard error of {entries}")
            else:
                self.assertEqual(se, "")
        rates = self.rates_table()
        self.assertEqual(rates[0], ["hit rate", table_number(data["raw_hit_rate"]), table_number(data["hit_rate"])])
        self.assertEqual(rates[1], ["false alarm rate", table_number(data["raw_false_alarm_rate"]),
                                    table_number(data["false_alarm_rate"])])
        notes = self.driver.execute_script("return [...document.querySelectorAll('#notes li')].map(n => n.textContent);")
        self.assertEqual(notes, data["notes"])
        level = f"{data['confidence'] * 100:.12g} % interval"
        self.assertEqual(self.text_of("interval-header"), level)

        # The CSV is what varnelle-cli batch writes for a file of this one case,
        # as typed but for a percent, which the export writes as its proportion.
        columns = [(BATCH_NAMES[key], entries[key]) for key in BATCH_NAMES if entries.get(key)]
        if entries.get("baseRate"):
            typed = entries["baseRate"]
            columns.append(("base_rate", options[options.index("--base-rate") + 1] if "%" in typed else typed))
        one_row = ",".join(name for name, _ in columns) + "\n" + ",".join(text for _, text in columns) + "\n"
        batch_options = [o for o in options if o != "--base-rate"]
        if "--base-rate" in options:
            at = options.index("--base-rate")
            batch_options = options[:at] + options[at + 2:]
        expected_csv = cli("batch", "-", "--quiet", *batch_options, stdin=one_row.encode())
        saved_csv = self.download("export-csv", "varnelle-results.csv")
        if saved_csv != expected_csv:
            rows = [line.split(",") for line in saved_csv.decode().splitlines()]
            wanted = [line.split(",") for line in expected_csv.decode().splitlines()]
            self.assertEqual(rows[0], wanted[0], f"the CSV's columns of {entries}")
            for got, want in zip(rows[1], wanted[1]):
                try:
                    self.assertTrue(close(float(got), float(want)), f"the CSV of {entries}: {got} and {want}")
                except ValueError:
                    self.assertEqual(got, want, f"the CSV of {entries}")
        text = cli(*arguments, *options)
        self.assertEqual(self.download("export-text", "varnelle-results.txt"), text, f"the report of {entries}")

    # --- the tests -----------------------------------------------------------------

    def test_01_first_view_is_accessible_and_asks_for_the_counts(self):
        self.assertIn("Type the four counts", self.text_of("prompt"))
        self.assertEqual(self.text_of("interval-header"), "Interval")
        self.assertTrue(all(row[1] == "—" for row in self.results_table()))
        self.axe("the first view")

    def test_02_cases_agree_with_varnelle_cli(self):
        for number, (entries, choices, options) in enumerate(CASES, 1):
            with self.subTest(case=number):
                print(f"    case {number} of {len(CASES)}: {entries} {choices}", flush=True)
                self.enter_case(entries, choices)
                self.assertEqual(self.text_of("prompt"), "")
                self.check_against_cli(entries, choices, options)

    def test_03_entries_the_library_refuses_blank_only_what_needs_them(self):
        self.enter_case({"hits": "45", "misses": "5", "falseAlarms": "10", "correctRejections": "40",
                         "baseRate": "150"}, {})
        problem = self.text_of("baseRate-problem")
        self.assertEqual(problem, "base rate: 150 is not between 0 and 1.")
        self.assertIn("baseRate-problem", self.element("baseRate").get_attribute("aria-describedby").split())
        self.assertEqual(self.element("baseRate").get_attribute("aria-invalid"), "true")
        rows = {row[0]: row for row in self.results_table()}
        self.assertNotEqual(rows["d′"][1], "—")
        self.assertEqual(rows["PPV"][1], "—")
        self.assertTrue(self.element("export-json").get_attribute("disabled"))
        self.axe("with a problem shown")

        self.type_into("baseRate", "12")
        self.assertEqual(self.text_of("baseRate-problem"), "A base rate is a proportion; did you mean 12 % (0.12)?")
        self.type_into("baseRate", "12 %")
        self.assertEqual(self.text_of("baseRate-problem"), "")
        self.assertEqual(self.text_of("baseRate-read"), "= 0.12")

        self.type_into("confidence", "abc")
        self.assertIn("confidence:", self.text_of("confidence-problem"))
        self.assertEqual(self.text_of("interval-header"), "Interval")
        rows = {row[0]: row for row in self.results_table()}
        self.assertNotEqual(rows["d′"][1], "—")
        self.assertEqual(rows["d′"][2], "—")
        self.assertEqual(rows["d′"][3], "")
        self.type_into("confidence", "0.95")

        self.type_into("hits", "4,5")
        self.assertIn("use a point", self.text_of("hits-problem"))
        self.assertTrue(all(row[1] == "—" for row in self.results_table()))
        self.type_into("hits", "45")

        # Rates without their trials cannot be corrected: only the corrected measures go.
        self.enter_case({"hitRate": "0.9", "falseAlarmRate": "0.2"}, {"kind": "rates", "correction": "loglinear"})
        self.assertNotEqual(self.text_of("correction-problem"), "")
        rows = {row[0]: row for row in self.results_table()}
        self.assertEqual(rows["d′"][1], "—")
        self.assertEqual(rows["sensitivity"][1], "0.9000")

    def test_04_the_address_and_the_settings_come_back(self):
        self.enter_case({"hits": "45", "misses": "5", "falseAlarms": "10", "correctRejections": "40",
                         "baseRate": "0.01", "confidence": "0.9"}, {"correction": "loglinear", "interval": "exact"})
        address = self.driver.execute_script("return location.hash;")
        self.assertIn("hits=45", address)
        self.assertIn("base_rate=0.01", address)
        table = self.results_table()
        self.open_page(address)
        self.assertEqual(self.element("hits").get_attribute("value"), "45")
        self.assertEqual(self.element("correction").get_attribute("value"), "loglinear")
        self.assertEqual(self.results_table(), table)

        # A cited address with only some of the inputs.
        self.open_page("#hits=9&misses=2&false_alarms=1&correct_rejections=7")
        self.assertEqual(self.element("falseAlarms").get_attribute("value"), "1")
        self.assertEqual(self.element("baseRate").get_attribute("value"), "")
        self.assertNotEqual(self.results_table()[0][1], "—")

        # Settings are remembered, data is not.
        self.open_page()
        self.assertEqual(self.element("correction").get_attribute("value"), "loglinear")
        self.assertEqual(self.element("interval").get_attribute("value"), "exact")
        self.assertEqual(self.element("hits").get_attribute("value"), "")
        self.choose("correction", "none")
        self.choose("interval", "wilson")

    def test_05_pictures_and_their_exports(self):
        self.enter_case({"hits": "45", "misses": "5", "falseAlarms": "10", "correctRejections": "40"}, {})
        self.driver.find_element(By.ID, "picture-tab-1").click()
        svg = self.download("export-svg", "varnelle-roc-space.svg")
        root = ElementTree.fromstring(svg)
        ns = {"svg": "http://www.w3.org/2000/svg"}
        self.assertEqual(root.find("svg:title", ns).text, "ROC space")
        self.assertIn("d′ = ", root.find("svg:desc", ns).text)
        texts = [t.text for t in root.iter("{http://www.w3.org/2000/svg}text")]
        # The key lists only what is drawn: no correction, so no corrected point.
        self.assertIn("same d′", texts)
        self.assertIn("observed", texts)
        self.assertNotIn("corrected", texts)
        self.assertGreaterEqual(len(root.findall(".//svg:polyline", ns)), 4)

        png = self.download("export-png", "varnelle-roc-space.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual(width, round(16 / 2.54 * 300))
        self.assertGreater(height, width // 2)
        at = png.index(b"pHYs")
        self.assertEqual(struct.unpack(">IIB", png[at + 4:at + 13]), (11811, 11811, 1))

        # Without a base rate the predictive values mark none and 1,000 people say what they need.
        self.driver.find_element(By.ID, "picture-tab-2").click()
        legend = self.driver.execute_script(
            "return [...document.querySelectorAll('#picture-panel-2 svg text')].map(t => t.textContent);")
        self.assertNotIn("chosen base rate", legend)
        self.driver.find_element(By.ID, "picture-tab-3").click()
        self.assertIn("Give a base rate", self.driver.execute_script(
            "return document.querySelector('#picture-panel-3 svg desc').textContent;"))
        self.type_into("baseRate", "0.01")
        self.assertRegex(self.driver.execute_script(
            "return document.querySelector('#picture-panel-3 figcaption').textContent;"),
            r"^Of the \d+ people who test positive, \d+ have the condition\.$")
        self.driver.find_element(By.ID, "picture-tab-2").click()
        axis = self.driver.execute_script(
            "return [...document.querySelectorAll('#picture-panel-2 svg text')].map(t => t.textContent);")
        self.assertIn("base rate (logarithmic)", axis)
        self.assertIn("chosen base rate", axis)

    def test_06_the_table_copies_as_tsv_and_html(self):
        self.driver.execute_script(
            "window.copied = {}; const set = DataTransfer.prototype.setData;"
            "DataTransfer.prototype.setData = function (type, data) { window.copied[type] = data;"
            " return set.call(this, type, data); };")
        self.element("copy-tsv").click()
        tsv = self.driver.execute_script("return window.copied['text/plain'];")
        lines = tsv.rstrip("\n").split("\n")
        self.assertEqual(lines[0], "Measure\tValue\t95 % interval\tStandard error")
        self.assertEqual(lines[1].split("\t")[0], "d′")
        self.assertEqual(len(lines), 1 + len(self.results_table()))
        self.element("copy-html").click()
        html = self.driver.execute_script("return window.copied['text/html'];")
        self.assertTrue(html.startswith("<table><caption>Results</caption>"))
        self.assertIn("<td>d′</td>", html)

    def test_07_dark_scheme_and_narrow_windows(self):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark"}, {"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.axe("in the dark scheme")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        for width in (320, 640):  # 640: a 1280-pixel window at 200 % zoom
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": True})
            self.driver.execute_script("window.dispatchEvent(new Event('resize'));")
            overflow = self.driver.execute_script(
                "return document.documentElement.scrollWidth - document.documentElement.clientWidth;")
            self.assertLessEqual(overflow, 0, f"sideways scrolling at {width} pixels")
            if width == 320:
                self.axe("at 320 pixels")
        # Every mode's inputs and tables fit a phone's 320 pixels too.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 320, "height": 800, "deviceScaleFactor": 1, "mobile": True})
        addresses = ["#design=same-different&sd_hits=30&sd_misses=10&sd_false_alarms=12&sd_correct_rejections=28",
                     "#kind=ratings&signal=5&signal=10&signal=20&noise=20&noise=10&noise=5",
                     "#design=compare&label=quiet&d=1.2&se=0.21&label=loud&d=1.9&se=0.25",
                     "#kind=scores"]
        for address in addresses:
            self.driver.get(self.url + address)
            WebDriverWait(self.driver, 20).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
            overflow = self.driver.execute_script(
                "return document.documentElement.scrollWidth - document.documentElement.clientWidth;")
            self.assertLessEqual(overflow, 0, f"sideways scrolling at 320 pixels for {address}")
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.open_page()
        self.choose("design", "yes-no")
        self.choose("kind", "counts")

    def test_08_keyboard_alone(self):
        self.open_page()
        actions = lambda *keys: ActionChains(self.driver).send_keys(*keys).perform()
        active = lambda: self.driver.execute_script("return document.activeElement.id;")
        self.driver.execute_script("document.activeElement.blur();")
        for _ in range(40):
            actions(Keys.TAB)
            if active() == "hits":
                break
        self.assertEqual(active(), "hits")
        style = self.driver.execute_script(
            "const s = getComputedStyle(document.activeElement); return [s.outlineStyle, s.outlineWidth];")
        self.assertNotEqual(style[0], "none", "the focus is visible")
        for value, following in (("30", "misses"), ("10", "falseAlarms"), ("5", "correctRejections"),
                                 ("55", "baseRate")):
            actions(value, Keys.TAB)
            self.assertEqual(active(), following)
        actions("0.2")
        self.assertNotEqual(self.results_table()[0][1], "—")
        for _ in range(40):
            actions(Keys.TAB)
            if active() == "export-json":
                break
        self.assertEqual(active(), "export-json")
        target = self.downloads / "varnelle-results.json"
        target.unlink(missing_ok=True)
        actions(Keys.ENTER)
        deadline = time.time() + 10
        while not target.exists() and time.time() < deadline:
            time.sleep(0.05)
        expected = cli("--hits", "30", "--misses", "10", "--false-alarms", "5", "--correct-rejections", "55",
                       "--base-rate", "0.2", "--json")
        time.sleep(0.2)
        self.assertTrue(close(json.loads(target.read_bytes()), json.loads(expected)))

        # The pictures' tabs answer the arrow keys.
        for _ in range(40):
            actions(Keys.TAB)
            if active().startswith("picture-tab-"):
                break
        first = active()
        actions(Keys.ARROW_RIGHT)
        self.assertNotEqual(active(), first)
        self.assertEqual(self.element(active()).get_attribute("aria-selected"), "true")

    def printed_pages(self):
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69,
                                                             "preferCSSPageSize": True})
        import base64
        data = base64.b64decode(pdf["data"])
        return data.count(b"/Type /Page") - data.count(b"/Type /Pages")

    def test_09_print_fits_one_a4_page(self):
        self.driver.find_element(By.ID, "picture-tab-1").click()
        self.assertEqual(self.printed_pages(), 1, "the tables and the picture on one A4 page")
        # A design, a rating table and compared d′ too (a scores file in its own test).
        for address in ("#design=same-different&sd_hits=30&sd_misses=10&sd_false_alarms=12&sd_correct_rejections=28",
                        "#kind=ratings&signal=5&signal=10&signal=20&signal=40&signal=50&noise=40&noise=30&noise=20"
                        "&noise=10&noise=5",
                        "#design=compare&label=quiet&d=1.2&se=0.21&label=loud&d=1.9&se=0.25&label=noise&d=0.8&se=0.19"):
            self.open_page(address)
            self.assertEqual(self.printed_pages(), 1, f"{address} on one A4 page")
        self.open_page()
        self.choose("design", "yes-no")
        self.choose("kind", "counts")

    def test_10_screenshots(self):
        self.open_page("#hits=45&misses=5&false_alarms=10&correct_rejections=40&base_rate=0.1")
        self.driver.find_element(By.ID, "picture-tab-1").click()
        folders = [ARGUMENTS.screenshots] + ([ARGUMENTS.docs] if ARGUMENTS.docs else [])
        # The wide page from its top to the picture; the narrow one as a phone shows it first.
        for width, height, name in ((1280, 1480, "web-page-1280.png"), (360, 760, "web-page-360.png")):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height, "deviceScaleFactor": 1,
                                         "mobile": width < 600})
            self.driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0);")
            shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
            import base64
            for folder in folders:
                folder.mkdir(parents=True, exist_ok=True)
                (folder / name).write_bytes(base64.b64decode(shot["data"]))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def enter_design(self, design, entries, correction, confidence):
        self.choose("design", design)
        if "model" in entries:
            self.choose("model", entries["model"])
        for key in DESIGN_ENTRIES:
            if self.element(key).is_displayed():
                self.type_into(key, entries.get(key, ""))
            else:
                self.assertNotIn(key, entries, f"{design} shows its entry {key}")
        self.choose("correction", correction)
        self.type_into("confidence", confidence)

    def plain_design_cases(self):
        """A case for every design of the page's list that has none above."""
        covered = {case[0] for case in DESIGN_CASES}
        listed = self.driver.execute_script("return [...document.getElementById('design').options].map(o => o.value);")
        cases = []
        for design in listed:
            if design in covered or design in ("yes-no", "compare"):
                continue
            self.choose("design", design)
            entries, arguments = {}, []
            if self.element("model").is_displayed():
                entries["model"] = "independent"
                arguments += ["--model", "independent"]
            for key, (text, option) in PLAIN_DESIGN_ENTRIES.items():
                if self.element(key).is_displayed():
                    entries[key] = text
                    arguments += [option, text]
            cases.append((design, entries, "none", "0.95", arguments))
        return cases

    def test_11_every_design_agrees_with_varnelle_cli(self):
        self.open_page()
        for design, entries, correction, confidence, arguments in self.plain_design_cases() + DESIGN_CASES:
            with self.subTest(design=design, entries=entries):
                self.enter_design(design, entries, correction, confidence)
                # Only the design's own inputs and tables are on show.
                for yes_no in ("kind", "hits", "baseRate", "interval", "rates-table", "scale"):
                    self.assertFalse(self.element(yes_no).is_displayed(), f"{yes_no} beside {design}")
                level = "0.95" if "%" in confidence else confidence
                options = ["--design", design, *arguments, "--correction", correction, "--confidence", level]
                expected = cli("design", *options, "--json")
                data = json.loads(expected)
                table = {row[0]: row[1:] for row in self.results_table()}
                self.assertEqual(list(table)[0], "d′")
                self.assertEqual(table["d′"][0], table_number(data["d_prime"]))
                ends = data["d_prime_ci"]
                self.assertEqual(table["d′"][1], "—" if ends is None else
                                 f"{table_number(ends[0])} to {table_number(ends[1])}")
                self.assertEqual(table["d′"][2], "" if data["d_prime_se"] is None else table_number(data["d_prime_se"]))
                self.assertEqual(table["proportion correct"][0], table_number(data["proportion_correct"]))
                self.assertEqual(table["chance"][0], table_number(data["chance"]))
                # The level is said as soon as it can be used, as in the workbench.
                self.assertEqual(self.text_of("interval-header"), f"{float(level) * 100:.12g} % interval")
                notes = self.driver.execute_script(
                    "return [...document.querySelectorAll('#notes li')].map(n => n.textContent);")
                self.assertEqual(notes, data["notes"])
                saved = self.download("export-json", "varnelle-results.json")
                if saved != expected:
                    self.assertTrue(close(json.loads(saved), data), f"the JSON export of {design} {entries}")
                report = cli("design", *options)
                self.assertEqual(self.download("export-text", "varnelle-results.txt"), report)
                # The picture: the design's own curve leads the key, and the case is on it.
                legend = self.driver.execute_script(
                    "return [...document.querySelectorAll('#picture-panel-0 svg text')].map(t => t.textContent);")
                # The design as the report names it ("Design      4-AFC"), without its model.
                title = report.decode().splitlines()[0].split(None, 1)[1].split(",")[0]
                self.assertTrue(any(text.startswith(title) for text in legend), f"{title} in {legend}")
                self.assertTrue({"observed", "corrected"} & set(legend), f"the case's point in {legend}")
        self.axe("a same–different case")

        # Its address brings the case back; yes–no comes back as it was left.
        address = self.driver.execute_script("return location.hash;")
        self.assertIn("design=same-different", address)
        self.assertIn("sd_hits=40", address)
        table = self.results_table()
        self.open_page(address)
        self.assertEqual(self.element("model").get_attribute("value"), "differencing")
        self.assertEqual(self.results_table(), table)
        # A percent without trials: the correction chosen before would need them.
        self.open_page("#design=mafc&alternatives=3&correct=80+%25&correction=none")
        self.assertEqual(self.results_table()[0][1], table_number(json.loads(
            cli("design", "--design", "mafc", "--alternatives", "3", "--proportion-correct", "0.8", "--json"))["d_prime"]))
        self.choose("design", "yes-no")
        self.assertTrue(self.element("hits").is_displayed())
        self.assertEqual(self.results_table()[0][0], "d′")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#picture-tabs [role=tab]")), 4)

    def rating_cells(self):
        return self.driver.execute_script(
            "return ['signal', 'noise'].map(r => [...document.querySelectorAll(`#ratings-table input[id^=${r}-]`)]"
            ".map(b => b.value));")

    def test_12_rating_tables_agree_with_varnelle_cli(self):
        self.open_page()
        self.choose("design", "yes-no")
        self.choose("kind", "ratings")
        self.assertFalse(self.element("baseRate").is_displayed())
        self.assertFalse(self.element("correction").is_displayed())
        self.assertIn("Type how often each rating", self.text_of("prompt"))
        # Typed box by box; both fits; an equal-variance fit only (its unequal
        # one has no maximum); counts that are no counts.
        cases = [(["5", "10", "20", "40", "50"], ["40", "30", "20", "10", "5"], "0.95"),
                 (["0", "0", "50", "0", "0"], ["10", "10", "10", "10", "10"], "90 %"),
                 (["10", "0", "0", "0", "90"], ["60", "10", "10", "10", "10"], "0.99")]
        for signal, noise, confidence in cases:
            with self.subTest(signal=signal, noise=noise):
                for row, counts in (("signal", signal), ("noise", noise)):
                    for i, count in enumerate(counts):
                        self.type_into(f"{row}-{i}", count)
                self.type_into("confidence", confidence)
                level = "0.9" if "%" in confidence else confidence
                options = ["ratings", "--signal", ",".join(signal), "--noise", ",".join(noise), "--confidence", level]
                expected = cli(*options, "--json")
                data = json.loads(expected)
                self.assertEqual(self.driver.execute_script("return document.querySelector('#results-table caption').textContent;"), "ROC results")
                table = {row[0]: row[1:] for row in self.results_table()}
                self.assertEqual(table["AUC (empirical)"][0], table_number(data["auc"]))
                self.assertEqual(table["AUC (empirical)"][1],
                                 f"{table_number(data['auc_ci'][0])} to {table_number(data['auc_ci'][1])}")
                uv, ev = data["unequal_variance"], data["equal_variance"]
                self.assertEqual(table["A_z (unequal variance)"][0], table_number(uv["az"]) if uv else "—")
                self.assertEqual(table["d′ (equal variance)"][0], table_number(ev["d_prime"]) if ev else "—")
                fits = self.driver.execute_script(
                    "return [...document.querySelectorAll('#fits-table tbody tr')]"
                    ".map(row => [...row.cells].map(cell => cell.textContent));")
                self.assertEqual([row[0] for row in fits],
                                 ["G², unequal variance", "G², equal variance", "equal against unequal"])
                self.assertEqual(fits[1][2], table_number(ev["g2"]) if ev else "—")
                self.assertEqual(fits[1][3], str(ev["df"]) if ev else "—")
                notes = self.driver.execute_script(
                    "return [...document.querySelectorAll('#notes li')].map(n => n.textContent);")
                self.assertEqual(notes, data["notes"])
                saved = self.download("export-json", "varnelle-results.json")
                if saved != expected:
                    self.assertTrue(close(json.loads(saved), data), f"the JSON export of {signal} {noise}")
                self.assertEqual(self.download("export-text", "varnelle-results.txt"), cli(*options))
        # Each picture drawn, its key naming only the fits there are (the last case has both).
        for tab, title in ((0, "ROC curve"), (1, "zROC")):
            self.driver.find_element(By.ID, f"picture-tab-{tab}").click()
            texts = self.driver.execute_script(
                f"return [...document.querySelectorAll('#picture-panel-{tab} svg text')].map(t => t.textContent);")
            self.assertIn("cut-off points", texts, title)
            self.assertEqual(any(t.startswith("unequal-variance fit") for t in texts),
                             bool(json.loads(cli(*options, "--json"))["unequal_variance"]), title)
        self.axe("a rating table")

        # A count that is none is named with its cell, and blanks the results.
        self.type_into("noise-2", "6.5")
        self.assertIn("6.5", self.text_of("ratings-problem"))
        self.assertEqual(self.element("noise-2").get_attribute("aria-invalid"), "true")
        self.assertEqual(self.results_table(), [])

        # Two columns pasted from a spreadsheet fill the table, with ratings added.
        self.driver.execute_script(
            "const data = new DataTransfer(); data.setData('text/plain', arguments[0]);"
            "document.getElementById('signal-0').dispatchEvent(new ClipboardEvent('paste', "
            "{clipboardData: data, bubbles: true, cancelable: true}));", "1\t9\r\n2\t8\r\n3\t7\r\n4\t6\r\n5\t5\r\n6\t4\r\n")
        self.assertEqual(self.rating_cells(), [["1", "2", "3", "4", "5", "6"], ["9", "8", "7", "6", "5", "4"]])
        expected = json.loads(cli("ratings", "--signal", "1,2,3,4,5,6", "--noise", "9,8,7,6,5,4", "--json"))
        self.assertEqual(self.results_table()[0][1], table_number(expected["auc"]))
        self.element("remove-rating").click()
        self.assertEqual(len(self.rating_cells()[0]), 5)

        # The address holds the table.
        address = self.driver.execute_script("return location.hash;")
        self.assertIn("kind=ratings", address)
        self.assertIn("signal=1&signal=2", address)
        table = self.results_table()
        self.open_page(address)
        self.assertEqual(self.rating_cells(), [["1", "2", "3", "4", "5"], ["9", "8", "7", "6", "5"]])
        self.assertEqual(self.results_table(), table)
        self.choose("kind", "counts")

    def run_batch(self, path):
        """Chooses a batch file as a person does, and waits for the page to finish with it."""
        self.driver.execute_script("document.getElementById('batch-status').textContent = '';")
        self.element("batch-file").send_keys(str(path))
        WebDriverWait(self.driver, 60).until(
            lambda d: d.execute_script("const t = document.getElementById('batch-status').textContent;"
                                       "return t.startsWith('Saved') || t.includes('could not');"))
        return self.text_of("batch-status")

    def test_13_batch_files_give_varnelle_cli_batch_bytes(self):
        self.open_page()
        files = self.folder / "batch"
        files.mkdir(exist_ok=True)
        # A German spreadsheet's export (BOM, semicolons, decimal commas, a
        # totals row), Excel's "Unicode text" (UTF-16 with a BOM, tabs) and
        # a file of rates.
        german = files / "teilnehmer.csv"
        german.write_bytes("\ufeffTeilnehmer;hits;misses;false_alarms;correct_rejections\r\n"
                           "A;12;3;4;11\r\nB;20;0;2;18\r\nC;1.200;300;150;1.350\r\nGesamt;1.232;303;156;1.379\r\n"
                           .encode("utf-8"))
        unicode_text = files / "unicode.txt"
        unicode_text.write_bytes("\ufeffParticipant\tHits\tMisses\tFalse alarms\tCorrect rejections\r\n"
                                 "p1\t9\t2\t1\t7\r\np2\t30\t10\t5\t55\r\n".encode("utf-16-le"))
        rates = files / "rates.csv"
        rates.write_text("hit_rate,false_alarm_rate,signal_trials,noise_trials\n0.8,0.1,50,60\n1,0,40,40\n0.95,0.3,,\n")
        cases = [(german, "csv", "loglinear", "0.9", "exact", "comma"),
                 (unicode_text, "tsv", "none", "0.95", "wilson", ""), (rates, "jsonl", "half", "0.99", "wilson", "")]
        for path, format, correction, confidence, interval, decimal_mark in cases:
            with self.subTest(file=path.name):
                self.choose("correction", correction)
                self.type_into("confidence", confidence)
                self.choose("interval", interval)
                self.choose("batch-format", format)
                self.choose("batch-decimal-mark", decimal_mark)
                mark = ["--decimal-mark", decimal_mark] if decimal_mark else []
                status = self.run_batch(path)
                self.assertTrue(status.startswith("Saved"), status)
                name = f"{path.stem}-results.{format}"
                saved = self.downloads / name
                deadline = time.time() + 10
                while not (saved.exists() and saved.stat().st_size) and time.time() < deadline:
                    time.sleep(0.05)
                time.sleep(0.2)
                expected = cli("batch", str(path), "--quiet", "--format", format, "--correction", correction,
                               "--confidence", confidence, "--interval", interval, *mark)
                # Byte for byte where every number agrees; else each within the arithmetic test's bounds.
                got = saved.read_bytes()
                if got != expected:
                    lines, wanted = got.decode().splitlines(), expected.decode().splitlines()
                    self.assertEqual(len(lines), len(wanted), name)
                    for line, want in zip(lines, wanted):
                        if format == "jsonl":
                            self.assertTrue(close(json.loads(line), json.loads(want)), f"{name}: {line}")
                            continue
                        separator = "\t" if format == "tsv" else ","
                        for cell, wanted_cell in zip(line.split(separator), want.split(separator)):
                            try:
                                self.assertTrue(close(float(cell), float(wanted_cell)), f"{name}: {cell} {wanted_cell}")
                            except ValueError:
                                self.assertEqual(cell, wanted_cell, name)

        # A number that reads two ways: the library's sentence, pointing to the list.
        self.choose("batch-decimal-mark", "")
        status = self.run_batch(german)
        self.assertIn('"1.200" could be 1200', status)
        self.assertIn("“Decimal mark”", status)

        # A file without the columns: the library's sentence, and no file.
        wrong = files / "wrong.csv"
        wrong.write_text("name,score\nanna,3\n")
        status = self.run_batch(wrong)
        self.assertIn("could not be analysed", status)
        self.assertFalse((self.downloads / "wrong-results.csv").exists())

        # A long file shows its progress, the page answers keys meanwhile, and Cancel stops it.
        long = files / "long.csv"
        long.write_text("hits,misses,false_alarms,correct_rejections\n" + "45,5,10,40\n9,2,1,7\n" * 400000)
        self.choose("batch-format", "csv")
        self.element("batch-file").send_keys(str(long))
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script(
            "return document.getElementById('batch-status').textContent.includes('rows so far');"))
        self.assertTrue(self.element("batch-progress").is_displayed())
        self.choose("design", "yes-no")
        self.choose("kind", "counts")
        self.type_into("hits", "45")
        self.assertEqual(self.element("hits").get_attribute("value"), "45")
        self.element("batch-cancel").click()
        self.assertEqual(self.text_of("batch-status"), "Cancelled; no file was saved.")
        self.assertFalse(self.element("batch-progress").is_displayed())
        time.sleep(0.5)
        self.assertFalse((self.downloads / "long-results.csv").exists())
        self.choose("correction", "none")
        self.type_into("confidence", "0.95")
        self.choose("interval", "wilson")

    def read_scores(self):
        WebDriverWait(self.driver, 60).until(lambda d: d.execute_script(
            "return document.getElementById('scores-progress').hidden;"))

    def test_14_scores_files_agree_with_varnelle_cli(self):
        self.open_page()
        self.choose("design", "yes-no")
        self.choose("kind", "scores")
        self.type_into("confidence", "0.95")  # whatever level was remembered
        self.assertIn("Choose a scores file", self.text_of("prompt"))
        # Words in the truth column, a row number first (as pandas writes it),
        # and two scores, the second lower for the condition.
        path = self.folder / "biopsies.csv"
        generator = __import__("random").Random(7)
        lines = [",diagnosis,size,uniformity"]
        for row in range(300):
            malignant = generator.random() < 0.35
            size = generator.gauss(14 if malignant else 11, 3)
            uniformity = generator.gauss(3 if malignant else 5, 1.5)
            lines.append(f"{row},{'M' if malignant else 'B'},{size:.2f},{uniformity:.1f}")
        path.write_text("\n".join(lines) + "\n")
        self.element("scores-file").send_keys(str(path))
        self.read_scores()
        # The library's first look: the truth by its values, the first score not the row number.
        self.assertEqual(self.driver.execute_script(
            "return ['scores-truth', 'scores-score'].map(id => document.getElementById(id).selectedOptions[0].text);"),
            ["diagnosis", "size"])
        # M and B: neither plainly means the condition, so none is chosen for the user.
        self.assertEqual(self.element("scores-positive").get_attribute("value"), "")
        self.assertIn("diagnosis", self.text_of("prompt") + self.text_of("notes-box") + self.text_of("scores-status")
                      + self.text_of("whole-problem"))
        self.choose("scores-positive", "M")
        self.read_scores()
        self.choose("scores-second", "3")
        self.read_scores()
        self.element("scores-second-lower").click()
        self.read_scores()
        options = ["scores", str(path), "--truth", "diagnosis", "--score", "size", "--score", "uniformity",
                   "--positive", "M", "--lower-is-positive", "uniformity"]
        expected = cli(*options, "--json")
        data = json.loads(expected)
        table = {row[0]: row[1:] for row in self.results_table()}
        self.assertEqual(list(table), ["AUC (empirical), size", "AUC (empirical), uniformity",
                                       "AUC difference, size − uniformity", "AUC difference, z", "AUC difference, p"])
        saved = self.download("export-json", "varnelle-results.json")
        if saved != expected:
            self.assertTrue(close(json.loads(saved), data))
        self.assertEqual(self.download("export-text", "varnelle-results.txt"), cli(*options))
        self.assertTrue(self.element("export-csv").get_attribute("disabled"))
        cutoffs = self.driver.execute_script(
            "return [...document.querySelectorAll('#cutoffs-table tbody tr')].map(r => [...r.cells].map(c => c.textContent));")
        self.assertEqual([row[0] for row in cutoffs],
                         ["best cut-off, size (score ≥)", "best cut-off, uniformity (score ≤)"])
        # The slider starts at the best cut-off, whose 2×2 table is the best cut-off's.
        case = {row[0]: row[1] for row in self.driver.execute_script(
            "return [...document.querySelectorAll('#case-table tbody tr')].map(r => [...r.cells].map(c => c.textContent));")}
        self.assertEqual(case["sensitivity"], cutoffs[0][2])
        self.assertEqual(case["specificity"], cutoffs[0][3])
        self.assertIn(f"≥ {cutoffs[0][1]}", self.text_of("case-caption"))
        # Moved by the keyboard, it counts one threshold at a time.
        before = self.text_of("cutoff-text")
        self.element("cutoff").send_keys(Keys.ARROW_RIGHT)
        self.assertNotEqual(self.text_of("cutoff-text"), before)
        self.element("cutoff-best").click()
        self.assertEqual(self.text_of("cutoff-text"), before)
        legend = self.driver.execute_script(
            "return [...document.querySelectorAll('#picture-panel-0 svg text')].map(t => t.textContent);")
        for name in ("size", "uniformity", "largest Youden's J", "cut-off chosen"):
            self.assertIn(name, legend)
        self.axe("a scores file")

        self.assertEqual(self.printed_pages(), 1, "a scores file's four tables and its picture on one A4 page")

        # A level that cannot be used takes the intervals and the exports away, not the areas.
        self.type_into("confidence", "95..")
        self.assertEqual(self.results_table()[0][2], "—")
        self.assertNotEqual(self.results_table()[0][1], "—")
        self.assertTrue(self.element("export-json").get_attribute("disabled"))
        self.type_into("confidence", "0.95")
        self.element("scores-truth").click()  # leaving the box reads the file again at the level
        self.read_scores()
        self.assertNotEqual(self.results_table()[0][2], "—")

        # A score column that is the truth column is refused in words.
        self.choose("scores-score", "1")
        self.assertIn("choose a column other than the truth column", self.text_of("prompt"))
        self.assertEqual(self.results_table(), [])
        self.choose("kind", "counts")

    def test_15_comparing_d_primes_agrees_with_varnelle_cli(self):
        self.open_page()
        self.choose("design", "compare")
        for hidden in ("kind", "correction", "baseRate", "interval"):
            self.assertFalse(self.element(hidden).is_displayed(), hidden)
        self.assertIn("Type two or more d′", self.text_of("prompt"))
        # Labelled, and without labels (each named by its row); a confidence as a percent.
        cases = [([("quiet", "1.2", "0.21"), ("loud", "1.9", "0.25"), ("noise", "0.8", "0.19")], "0.95",
                  ["--d-prime", "1.2,1.9,0.8", "--se", "0.21,0.25,0.19", "--labels", "quiet,loud,noise"]),
                 ([("", "2.5", "0.4"), ("", "-0.3", "0.35"), ("", "1", "0.5"), ("", "1.1", "0.2")], "90 %",
                  ["--d-prime", "2.5,-0.3,1,1.1", "--se", "0.4,0.35,0.5,0.2", "--confidence", "0.9"])]
        for rows, confidence, options in cases:
            with self.subTest(rows=rows):
                while len(self.driver.find_elements(By.CSS_SELECTOR, "#compare-table tbody tr")) < len(rows):
                    self.element("add-estimate").click()
                while len(self.driver.find_elements(By.CSS_SELECTOR, "#compare-table tbody tr")) > len(rows):
                    self.element("remove-estimate").click()
                for i, (label, d, se) in enumerate(rows):
                    self.type_into(f"label-{i}", label)
                    self.type_into(f"d-{i}", d)
                    self.type_into(f"se-{i}", se)
                self.type_into("confidence", confidence)
                expected = cli("compare", *options, "--json")
                data = json.loads(expected)
                table = {row[0]: row[1:] for row in self.results_table()}
                self.assertEqual(table["χ²"][0], table_number(data["chi_square"]))
                self.assertEqual(table["df"][0], str(data["df"]))
                self.assertEqual(table["weighted mean d′"][2], table_number(data["weighted_mean_se"]))
                for pair in data["pairs"]:
                    got = table[f"{pair['first']} − {pair['second']}"]
                    self.assertEqual(got, [table_number(pair["difference"]),
                                           f"{table_number(pair['ci'][0])} to {table_number(pair['ci'][1])}",
                                           table_number(pair["se"])])
                saved = self.download("export-json", "varnelle-results.json")
                if saved != expected:
                    self.assertTrue(close(json.loads(saved), data))
                self.assertEqual(self.download("export-text", "varnelle-results.txt"), cli("compare", *options))
        self.axe("comparing d′")

        # Each entry that cannot be used is named and marked; a label twice is refused.
        self.type_into("se-1", "0")
        self.assertIn("estimate 2: 0 is not a positive number", self.text_of("compare-problem"))
        self.assertEqual(self.element("se-1").get_attribute("aria-invalid"), "true")
        self.assertEqual(self.results_table(), [])
        self.type_into("se-1", "0.35")
        self.type_into("label-0", "A")
        self.type_into("label-1", "A")
        self.assertIn('The label "A" names two estimates', self.text_of("whole-problem"))
        self.type_into("label-1", "B")

        # The address holds the estimates.
        address = self.driver.execute_script("return location.hash;")
        self.assertIn("design=compare", address)
        table = self.results_table()
        self.open_page(address)
        self.assertEqual(self.results_table(), table)
        self.choose("design", "yes-no")
        self.type_into("confidence", "0.95")

    def test_99_no_request_but_the_page(self):
        self.collect_requests()
        page = ARGUMENTS.page.resolve().as_uri()
        ours = [url for url, document in self.requests if document.startswith(page)]
        others = [url for url in ours if not url.startswith((page, "data:", "blob:"))]
        self.assertEqual(others, [])
        self.assertTrue(any(url.startswith(page) for url in ours))


def main():
    global ARGUMENTS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--cli", required=True, type=pathlib.Path)
    parser.add_argument("--screenshots", type=pathlib.Path, default=pathlib.Path("web-screenshots"))
    parser.add_argument("--docs", type=pathlib.Path, help="also write the README's screenshots here")
    parser.add_argument("--part", choices=("views", "numbers"),
                        help="only what the page shows (tests 1-10) or what it computes (11 on); both end with test 99")
    ARGUMENTS, rest = parser.parse_known_args()
    if ARGUMENTS.part:
        for name in unittest.TestLoader().getTestCaseNames(PageTest):
            number = int(name.split("_")[1])
            if number == 99 or (number <= 10) == (ARGUMENTS.part == "views"):
                rest += ["-k", name]
    began = time.time()
    result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    # A failing case of a table counts once, with its test.
    failed = len({getattr(test, 'test_case', test).id() for test, _ in result.failures + result.errors})
    print(f"The page's tests took {time.time() - began:.0f} s.")
    print(f"Page: {result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
