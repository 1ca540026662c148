# Writes planning_peers.json: the same plans and paired tests as R's peers
# answer them, for checking the program against other programs.
#   epiR::epi.ssdxsesp   Buderer's numbers (error = "absolute": its default,
#                        "relative", multiplies epsilon by the prevalence)
#   pROC::power.roc.test one area (its printed constants 0.0099, 0.0792 and
#                        1.414) and two areas from binormal parameters
#   stats::mcnemar.test  chi-square without continuity correction
#   stats::binom.test    the exact conditional p of the discordant pairs
# Run: Rscript tests/data/generate_planning_peers.R
suppressPackageStartupMessages({
  library(epiR)
  library(pROC)
  library(jsonlite)
})

out <- list()
out$epir <- list(
  list(args = list("sensitivity", "0.9", "0.05", "0.2"),
       n = epi.ssdxsesp(test = 0.9, type = "se", Py = 0.2, epsilon = 0.05, error = "absolute", conf.level = 0.95)),
  list(args = list("specificity", "0.85", "0.1", "0.2"),
       n = epi.ssdxsesp(test = 0.85, type = "sp", Py = 0.2, epsilon = 0.1, error = "absolute", conf.level = 0.95)),
  list(args = list("sensitivity", "0.75", "0.07", "0.35"),
       n = epi.ssdxsesp(test = 0.75, type = "se", Py = 0.35, epsilon = 0.07, error = "absolute", conf.level = 0.9)))
out$epir[[3]]$confidence <- "0.9"

one <- function(auc, power = NULL, ncases = NULL, kappa = 1, alternative = "two.sided") {
  p <- power.roc.test(auc = auc, power = power, ncases = ncases, ncontrols = if (is.null(ncases)) NULL else kappa * ncases,
                      kappa = kappa, alternative = alternative)
  list(auc = auc, ncases = p$ncases, power = p$power, kappa = kappa, alternative = alternative,
       given = if (is.null(ncases)) "power" else "n")
}
two <- function(auc1, auc2, r, power = NULL, ncases = NULL, kappa = 1) {
  pars <- list(A1 = qnorm(auc1) * sqrt(2), B1 = 1, A2 = qnorm(auc2) * sqrt(2), B2 = 1, rn = r, ra = r,
               delta = auc1 - auc2)
  p <- power.roc.test(pars, power = power, ncases = ncases, ncontrols = if (is.null(ncases)) NULL else kappa * ncases,
                      kappa = kappa)
  list(auc = auc1, auc_b = auc2, correlation = r, ncases = p$ncases, power = p$power, kappa = kappa,
       given = if (is.null(ncases)) "power" else "n")
}
out$proc_one <- list(one(0.8, power = 0.9), one(0.7, power = 0.8, kappa = 2, alternative = "one.sided"),
                     one(0.75, ncases = 30), one(0.95, ncases = 200))
out$proc_two <- list(two(0.8, 0.7, 0.5, power = 0.8), two(0.85, 0.75, 0.3, ncases = 100, kappa = 1.5),
                     two(0.9, 0.88, 0.6, power = 0.9))

mcnemar <- function(b, c) {
  m <- matrix(c(10, c, b, 10), 2)
  list(b = b, c = c, chi_square = unname(mcnemar.test(m, correct = FALSE)$statistic),
       p = mcnemar.test(m, correct = FALSE)$p.value, exact_p = binom.test(b, b + c, 0.5)$p.value)
}
out$mcnemar <- list(mcnemar(12, 2), mcnemar(3, 6), mcnemar(30, 14), mcnemar(1, 1), mcnemar(0, 9))

writeLines(toJSON(out, auto_unbox = TRUE, digits = NA, pretty = TRUE), "tests/data/planning_peers.json")
