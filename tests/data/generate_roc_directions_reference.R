# Writes the reference figures of R's pROC (Robin et al. 2011) for two scores
# that run opposite ways, each compared in its own direction:
#   low_weight.csv                 189 made-up births shaped like MASS::birthwt
#                                  (Hosmer and Lemeshow 1989): low (1 for a low
#                                  birth weight, 59 of them), lwt (the mother's
#                                  weight in pounds, lower for low weights) and
#                                  ptl (her premature labours, more for low
#                                  weights). birthwt itself is GPL and is not
#                                  shipped; these cases have its shape.
#   roc_directions_reference.json  pROC's DeLong areas and paired test with
#                                  lwt as direction ">" (lower means the
#                                  condition) and ptl as "<", and again with
#                                  both as ">", the mistake of one direction
#                                  for both
# Run with Debian's r-cran-proc (and r-cran-mass for the figures of birthwt
# itself, printed only):
#     Rscript tests/data/generate_roc_directions_reference.R
suppressPackageStartupMessages(library(pROC))
here <- dirname(normalizePath(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE))))

set.seed(19890101)
low <- sample(c(rep(1L, 59), rep(0L, 130)))
lwt <- pmax(80L, as.integer(round(rnorm(189, mean = ifelse(low == 1, 122, 133), sd = 28))))
ptl <- ifelse(low == 1, sample(0:3, 189, replace = TRUE, prob = c(0.70, 0.22, 0.06, 0.02)),
              sample(0:3, 189, replace = TRUE, prob = c(0.88, 0.10, 0.015, 0.005)))
d <- data.frame(low = low, lwt = lwt, ptl = as.integer(ptl))
write.csv(d, file.path(here, "low_weight.csv"), row.names = FALSE)

num <- function(x) if (is.na(x)) "null" else sprintf("%.17g", x)
pair <- function(x) sprintf("[%s, %s]", num(x[1]), num(x[2]))

area <- function(r) {
  ci <- ci.auc(r, method = "delong")
  sprintf('{"auc": %s, "se": %s, "ci": %s}', num(ci[2]), num(sqrt(var(r, method = "delong"))),
          pair(c(ci[1], ci[3])))
}
compared <- function(data, lwt_direction, ptl_direction) {
  r1 <- roc(data$low, data$lwt, levels = c(0, 1), direction = lwt_direction, quiet = TRUE)
  r2 <- roc(data$low, data$ptl, levels = c(0, 1), direction = ptl_direction, quiet = TRUE)
  # pROC warns of curves of different directions; each area here is the
  # share of pairs its own score ranks the right way, so they compare.
  test <- suppressWarnings(roc.test(r1, r2, method = "delong", paired = TRUE))
  difference <- unname(test$estimate[1] - test$estimate[2])
  list(json = sprintf(paste0('{"lwt": %s, "ptl": %s, "comparison": {"difference": %s, "se": %s, "z": %s, ',
                             '"p": %s, "ci": %s}}'),
                      area(r1), area(r2), num(difference), num(difference / test$statistic),
                      num(test$statistic), num(test$p.value), pair(test$conf.int)),
       p = test$p.value)
}

own <- compared(d, ">", "<")
both <- compared(d, ">", ">")
json <- paste0('{\n"source": "R ', as.character(getRversion()), ', pROC ', as.character(packageVersion("pROC")),
               '",\n"own_directions": ', own$json, ',\n"both_lower": ', both$json, '\n}\n')
writeLines(json, file.path(here, "roc_directions_reference.json"), sep = "")
cat("wrote low_weight.csv and roc_directions_reference.json\n")

if (requireNamespace("MASS", quietly = TRUE)) {
  birthwt <- MASS::birthwt
  cat(sprintf("MASS::birthwt, lwt and ptl each in its own direction: p = %.4f; both lower: p = %.4f\n",
              compared(birthwt, ">", "<")$p, compared(birthwt, ">", ">")$p))
}
