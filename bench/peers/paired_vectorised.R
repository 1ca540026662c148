# The paired comparison as a researcher writes it in vectorised base R: each
# test's sensitivity and specificity with Wilson intervals, the differences
# with Newcombe's method 10, McNemar's chi-square, exact p and mid-p, and the
# relative sensitivity and specificity with their log intervals, at 95 %.
# Usage: Rscript paired_vectorised.R IN.csv OUT.csv
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
z <- qnorm(0.975)
wl <- function(x, n) pmax(0, ((2 * x + z^2) - z * sqrt(z^2 + 4 * x * (n - x) / n)) / (2 * (n + z^2)))
wh <- function(x, n) pmin(1, ((2 * x + z^2) + z * sqrt(z^2 + 4 * x * (n - x) / n)) / (2 * (n + z^2)))
paired <- function(a, b, c, e, prefix) {
  n <- a + b + c + e
  p1 <- (a + b) / n; p2 <- (a + c) / n
  l1 <- wl(a + b, n); u1 <- wh(a + b, n); l2 <- wl(a + c, n); u2 <- wh(a + c, n)
  cross <- a * e - b * c
  marg <- (a + b) * (c + e) * (a + c) * (b + e)
  phi <- ifelse(marg > 0, ifelse(cross > 0, pmax(cross - n / 2, 0), cross) / sqrt(marg), 0)
  below <- sqrt((p1 - l1)^2 - 2 * phi * (p1 - l1) * (u2 - p2) + (u2 - p2)^2)
  above <- sqrt((u1 - p1)^2 - 2 * phi * (u1 - p1) * (p2 - l2) + (p2 - l2)^2)
  k <- pmin(b, c)
  chi <- ifelse(b + c > 0, (b - c)^2 / (b + c), 0)
  out <- data.frame(p1, l1, u1, p2, l2, u2, (b - c) / n, (b - c) / n - below, (b - c) / n + above, chi,
                    pchisq(chi, 1, lower.tail = FALSE), pmin(1, 2 * pbinom(k, b + c, 0.5)),
                    pmin(1, 2 * pbinom(k, b + c, 0.5) - dbinom(k, b + c, 0.5)))
  half <- (b + c == 0) | (a + b == 0) | (a + c == 0)
  A <- a + 0.5 * half; B <- b + 0.5 * half; C <- c + 0.5 * half
  w <- z * sqrt((B + C) / ((A + B) * (A + C)))
  out$ratio <- (a + b) / (a + c)
  out$ratio_low <- exp(log((A + B) / (A + C)) - w)
  out$ratio_high <- exp(log((A + B) / (A + C)) + w)
  names(out) <- paste0(prefix, "_", c("a", "a_low", "a_high", "b", "b_low", "b_high", "difference", "difference_low",
                                      "difference_high", "chi_square", "p", "exact_p", "mid_p", "relative",
                                      "relative_low", "relative_high"))
  out
}
result <- cbind(d, paired(d$with_both, d$with_a_only, d$with_b_only, d$with_neither, "sensitivity"),
                paired(d$without_neither, d$without_b_only, d$without_a_only, d$without_both, "specificity"))
write.csv(result, args[2], row.names = FALSE)
