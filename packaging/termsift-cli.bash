# Bash completion of termsift-cli: commands, options, format numbers and files.

_termsift_cli() {
  local cur prev words cword
  _init_completion || return

  local count=0 i
  for ((i = 1; i < cword; i++)); do
    [[ ${words[i]} == count ]] && count=1
  done

  case $prev in
    --reference-format | --explore-format | --format)
      COMPREPLY=($(compgen -W '0 1 2 3 4 5' -- "$cur"))
      return
      ;;
    --sort)
      COMPREPLY=($(compgen -W 'count' -- "$cur"))
      return
      ;;
    --level)
      COMPREPLY=($(compgen -W '90 95 99 99.9' -- "$cur"))
      return
      ;;
    --decimal-separator)
      COMPREPLY=($(compgen -W '. ,' -- "$cur"))
      return
      ;;
    --output | --summary)
      _filedir
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    if ((count)); then
      COMPREPLY=($(compgen -W '--format --ignore-case --sort --output --help' -- "$cur"))
    else
      COMPREPLY=($(compgen -W '--reference --explore --reference-format --explore-format
        --level --all --contains --ignore-case --batch --output --summary
        --decimal-separator --help --version' -- "$cur"))
    fi
    return
  fi

  if ((cword == 1)); then
    COMPREPLY=($(compgen -W 'count' -- "$cur"))
  fi
  _filedir
} && complete -F _termsift_cli termsift-cli
