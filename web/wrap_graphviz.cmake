# graphviz.js for the page: Viz.js's viz-global.js as the body of one function,
# SwitchsimGraphviz, that the page itself never calls. The page starts Graphviz in a
# worker made from the function's text (a page opened from file:// can read no file as
# text, and a worker cannot load one), and the worker calls it there. Viz.js's copyright
# and licence (MIT) stay at the head of its text.
#   cmake -DSOURCE=viz-global.js -DOUTPUT=graphviz.js -P wrap_graphviz.cmake
file(READ ${SOURCE} text)
file(WRITE ${OUTPUT}.part "function SwitchsimGraphviz() {\n${text}\n}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
