complete -c helper -s h -l help -d 'Show help information'
complete -c helper -l service-identifier -d 'The service identifier of the service'
complete -c helper -l generate-completion-script -d 'Write the completion script for the named shell: zsh, bash or fish'
complete -c helper -l experimental-dump-help -d 'Write a JSON description of the command and the commands below it'
