#!/usr/bin/env python3
"""The page's figures in headless Chromium: its size, opening to the first
result, and a keystroke to the updated table and picture (the page records
each keystroke's time from the key's event to the frame that shows it)."""

import pathlib
import shutil
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", f"--user-data-dir={profile}",
                 "--window-size=1280,1000"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=options)


def main():
    page = pathlib.Path(sys.argv[1]).resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    size = page.stat().st_size
    print(f"Page: {page}")
    print(f"Size: {size:,} bytes ({size / 1e6:.2f} MB; goal at most 2 MB)")

    with tempfile.TemporaryDirectory() as profile:
        driver = browser(profile)
        try:
            url = page.as_uri() + "#hits=45&misses=5&false_alarms=10&correct_rejections=40&base_rate=0.1"
            opened = []
            for _ in range(runs):
                driver.get("about:blank")
                driver.get(url)
                WebDriverWait(driver, 30).until(
                    lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
                opened.append(driver.execute_script("return window.varnelleTimings.ready;"))
            print(f"Opening to the first result shown: median {statistics.median(opened):.0f} ms, "
                  f"fastest {min(opened):.0f} ms, slowest {max(opened):.0f} ms over {runs} openings "
                  "(goal at most 1 s)")

            driver.execute_script("window.varnelleTimings.updates.length = 0;")
            box = driver.find_element(By.ID, "hits")
            box.click()
            box.send_keys(Keys.END)
            for i in range(30):
                box.send_keys(str(i % 10))
                box.send_keys(Keys.BACKSPACE)
            WebDriverWait(driver, 10).until(
                lambda d: d.execute_script("return window.varnelleTimings.updates.length") >= 60)
            times = driver.execute_script("return window.varnelleTimings.updates;")
            print(f"Keystroke to the updated table and picture: median {statistics.median(times):.1f} ms, "
                  f"90th percentile {statistics.quantiles(times, n=10)[-1]:.1f} ms, slowest {max(times):.1f} ms "
                  f"over {len(times)} keystrokes (goal: median at most 30 ms)")
        finally:
            driver.quit()
    # The scores and batch files' figures (a 1,000,000-row scores file analysed,
    # a 1,000,000-row batch file written, with peak memory) come with the
    # page's scores and batch modes, measured here beside these.
    print("A 1,000,000-row scores file and batch file: not measured; the page has no scores or batch mode yet.")


if __name__ == "__main__":
    main()
