# epiR's epi.tests on each study's two 2x2 tables (test A and test B against
# the truth), in a loop over the first ROWS studies of the file, as a
# researcher without a paired tool would; it gives each test's measures but
# no paired comparison. Prints the seconds a study takes.
# Usage: Rscript paired_epir.R IN.csv ROWS
suppressPackageStartupMessages(library(epiR))
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1], nrows = as.integer(args[2]))
started <- proc.time()[["elapsed"]]
results <- vector("list", nrow(d))
for (i in seq_len(nrow(d))) {
  r <- d[i, ]
  a <- as.table(matrix(c(r$with_both + r$with_a_only, r$without_both + r$without_a_only,
                         r$with_b_only + r$with_neither, r$without_b_only + r$without_neither), 2, byrow = TRUE))
  b <- as.table(matrix(c(r$with_both + r$with_b_only, r$without_both + r$without_b_only,
                         r$with_a_only + r$with_neither, r$without_a_only + r$without_neither), 2, byrow = TRUE))
  results[[i]] <- list(epi.tests(a, conf.level = 0.95), epi.tests(b, conf.level = 0.95))
}
cat((proc.time()[["elapsed"]] - started) / nrow(d), "\n")
